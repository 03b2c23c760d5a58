// The charts the report hands the viewer arrive as the report read them:
// every field of every column, texts with characters JSON escapes, and a
// damaged request is refused with a reason instead of drawn half.
#include <gtest/gtest.h>

#include "ChartModel.h"
#include "PictureRequest.h"

// In the readings' own namespace, so that comparing their vectors finds them.
static bool operator==(const ColumnReading& a, const ColumnReading& b)
{
	// Every member is listed by hand, so a field added to ColumnReading escapes the round trip
	// test until it is compared here too.
	return a.caption == b.caption && a.value == b.value && a.divisor == b.divisor
		&& a.quantity == b.quantity && a.label == b.label && a.day.year == b.day.year
		&& a.day.month == b.day.month && a.day.day == b.day.day;
}

static bool operator==(const WindowReading& a, const WindowReading& b)
{
	// The vectors compare their lengths first and then each pair of columns with the operator
	// above, so one differing column makes the whole window unequal.
	return a.slot == b.slot && a.kind == b.kind && a.role == b.role && a.title == b.title
		&& a.unit == b.unit && a.displayMode == b.displayMode && a.columns == b.columns;
}

namespace {

TEST(PictureRequest, CarriesEveryReadingWhole)
{
	PictureRequest sent;
	sent.width = 800;
	sent.height = 600;
	WindowReading timeline;
	timeline.slot = 6;
	timeline.kind = 3;
	timeline.role = WindowRole::Timeline;
	// A quote and a newline, which JSON must escape, and the two UTF-8 bytes of one letter, which
	// must come back as the same two bytes.
	timeline.title = "endless \"day\"\n\xc3\xa4";
	timeline.unit = ChartUnit::SecondsPerDay;
	timeline.displayMode = 2;
	// The second column holds what a careless decoder might drop or correct: empty texts, a value
	// of -1 and a day of 0.
	timeline.columns
		= {{"Mo\t1", 86400, 3600, 24, "24:00", {2000, 1, 3}}, {"", -1, 1, -1, "", {2000, 1, 0}}};
	// A window without columns must come back as one, not be left out of the list.
	WindowReading empty;
	empty.slot = 9;
	empty.role = WindowRole::ShutdownReasons;
	sent.charts = {timeline, empty};

	PictureRequest received;
	// An empty string means success; any other is the reason for the refusal.
	ASSERT_EQ(DecodePictureRequest(EncodePictureRequest(sent), &received), "");
	EXPECT_EQ(received.width, 800);
	EXPECT_EQ(received.height, 600);
	ASSERT_EQ(received.charts.size(), 2u);
	EXPECT_TRUE(received.charts[0] == timeline);
	EXPECT_TRUE(received.charts[1] == empty);
}

TEST(PictureRequest, ThatIsDamagedIsRefused)
{
	// The smallest request that is accepted, checked first so that the refusals below come from
	// the damage and not from its zero size or empty window.
	const std::string good = EncodePictureRequest({0, 0, {WindowReading{}}});
	PictureRequest request;
	ASSERT_EQ(DecodePictureRequest(good, &request), "");
	struct Case {
		const char* name;
		std::string text;
	} cases[] = {
		{"cut short", good.substr(0, good.size() / 2)},
		{"no charts", "{\"width\": 0, \"height\": 0}"},
		{"a column without its value",
			"{\"width\": 0, \"height\": 0, \"charts\": [{\"slot\": 0, \"kind\": 0, \"role\": 0, "
			"\"title\": \"\", \"unit\": \"\", \"display_mode\": 0, \"columns\": [{\"caption\": "
			"\"\"}]}]}"},
		{"a role that does not exist",
			"{\"width\": 0, \"height\": 0, \"charts\": [{\"slot\": 0, \"kind\": 0, \"role\": 99, "
			"\"title\": \"\", \"unit\": \"\", \"display_mode\": 0, \"columns\": []}]}"},
		{"a unit that does not exist",
			"{\"width\": 0, \"height\": 0, \"charts\": [{\"slot\": 0, \"kind\": 0, \"role\": 0, "
			"\"title\": \"\", \"unit\": \"furlongs\", \"display_mode\": 0, \"columns\": []}]}"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		// Three windows are planted before each decode. A decoder that filled the request while
		// still reading would leave another number of them, for instance one after the column
		// without its value.
		request.charts.assign(3, WindowReading{});
		EXPECT_NE(DecodePictureRequest(c.text, &request), "");
		EXPECT_EQ(request.charts.size(), 3u) << "a refused request changed the one given";
	}
}

TEST(PictureFrames, HeadersReadBackAndNothingElseReadsAsOne)
{
	PictureFrame frame;
	// The header carries its own newline, but the parser takes the line without it, hence the
	// pop_back.
	std::string header = PictureFrameHeader({7, 2, 12345});
	ASSERT_EQ(header.back(), '\n');
	header.pop_back();
	ASSERT_TRUE(ParsePictureFrameHeader(header, &frame));
	EXPECT_EQ(frame.chart, 7u);
	EXPECT_EQ(frame.page, 2);
	EXPECT_EQ(frame.bytes, 12345u);
	// In turn: nothing at all, a missing byte count, text after the last number, a negative page,
	// a count past 32 bits, and another first word.
	for (const char* line : {"", "picture 1 0", "picture 1 0 10 trailing", "picture 1 -1 10",
			 "picture 1 0 99999999999", "png 1 0 10"}) {
		SCOPED_TRACE(line);
		EXPECT_FALSE(ParsePictureFrameHeader(line, &frame));
	}
}

} // namespace
