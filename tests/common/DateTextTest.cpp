// The date texts every window and format writes: one day, three spellings,
// and the local times in a zone ahead of UTC.
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

#include "DateText.h"
#include "FixedTime.h"
#include "LocalTime.h"

namespace {

TEST(DateText, WritesDaysAndMonthsInEachSpelling)
{
	const struct {
		int64 year, month, day;
		const char* caption; // a day's, or a month's for day 0
		const char* iso;
	} cases[] = {
		{2000, 1, 10, "10.01.2000", "2000-01-10"},
		{2026, 12, 31, "31.12.2026", "2026-12-31"},
		{2000, 1, 0, "01.2000", "2000-01"},
		// A day's year has the digits it has, a month's at least four; ISO
		// 8601 has none but four.
		{999, 3, 4, "04.03.999", ""},
		{999, 3, 0, "03.0999", ""},
		{10000, 1, 1, "01.01.10000", ""},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.caption);
		EXPECT_EQ(c.day != 0 ? DayDateText(c.year, c.month, c.day) : MonthDateText(c.year, c.month),
			c.caption);
		EXPECT_EQ(IsoDateText(c.year, c.month, c.day), c.iso);
	}
}

class LocalDateText : public testing::Test {
protected:
	void SetUp() override { use_zone("Europe/Berlin"); }
	void TearDown() override { use_zone("UTC"); }

	static void use_zone(const char* zone)
	{
		setenv("TZ", zone, 1);
		tzset();
		LocalTime::ZoneChanged();
	}
};

TEST_F(LocalDateText, WritesTheLocalClockInEachSpelling)
{
	// 23:05:09 UTC on New Year's Eve is the next day in Berlin, an hour on.
	const int64 when = test_clock::Utc("1999-12-31 23:05:09");
	EXPECT_EQ(LocalDateTimeText(when), "01.01.2000 00:05:09");
	EXPECT_EQ(LocalMinuteText(when), "01.01.2000 00:05");
	EXPECT_EQ(LocalTimeText(when), "2000-01-01 00:05:09");
	EXPECT_EQ(IsoLocalTime(when), "2000-01-01T00:05:09+01:00");
	struct tm fields {};
	const time_t t = static_cast<time_t>(when);
	ASSERT_NE(localtime_r(&t, &fields), nullptr);
	char text[20] = {};
	EXPECT_EQ(PutDateTime(fields, text), text + 19);
	EXPECT_EQ(std::string(text, 19), "01.01.2000 00:05:09");
	// The list's day is read back as the same moment, to the second.
	int64 read = 0;
	ASSERT_TRUE(ParseLocalTime(LocalDateTimeText(when), false, &read));
	EXPECT_EQ(read, when);
}

} // namespace
