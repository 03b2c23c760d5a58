// The report's formats on small readings: text, CSV, JSON, HTML and the
// picture file names. Profile columns divide by 3 and 7 with a remainder,
// so that a writer that puts the value, the divisor or the quantity in
// another's place is seen.
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>

#include "CsvReport.h"
#include "HostRecord.h"
#include "HtmlReport.h"
#include "JsonReport.h"
#include "LocalZone.h"
#include "LogHistory.h"
#include "LogRuns.h"
#include "PictureFiles.h"
#include "ReportStream.h"
#include "RunList.h"
#include "TextReport.h"

namespace {

// Readings in the local zone of Berlin, a winter month.
using Formats = InBerlin;

// Looks the title up in kChartSlots. A title found there gives the reading that slot's number and
// kind; any other title keeps slot -1 and leaves kind as WindowReading sets it up, which is enough
// for a chart made up for one test. The match is exact, so a reworded slot title silently turns a
// chart here into an unknown one.
WindowReading Chart(const char* title, WindowRole role, ChartUnit unit, int32 mode,
	std::vector<ColumnReading> columns)
{
	WindowReading chart;
	chart.title = title;
	chart.role = role;
	chart.unit = unit;
	chart.displayMode = mode;
	chart.columns = std::move(columns);
	chart.slot = -1;
	for (int32 slot = 0; slot < kWindowSlotCount; slot++) {
		if (chart.title == kChartSlots[slot].title) {
			chart.kind = kChartSlots[slot].kind;
			chart.slot = slot;
		}
	}
	return chart;
}

// The list carries no columns. Its rows come from the RunList that a writer gets beside the
// windows, so in the text it vanishes, title and all, when that pointer is null.
WindowReading LogList()
{
	WindowReading log;
	log.title = "Logfile";
	log.kind = 5;
	log.role = WindowRole::List;
	return log;
}

// In Berlin this is 01:00, an hour ahead of UTC in winter, so kT + 3600 is expected as 02:00:00.
constexpr int32 kT = 946684800; // 2000-01-01 00:00:00 UTC

// Each column gives caption, value, divisor, quantity, label and date, and only the timeline's
// column has a date. The list stands between two charts, so the text test also sees whether it is
// written at its own place in the order.
const std::vector<WindowReading> kWindows = {
	// 112565 / 3 = 37521 (10:25), 25201 / 7 = 3600 (1:00)
	Chart("hours per day (1 week)", WindowRole::Chart, ChartUnit::SecondsPerDay, 1,
		{{"SU", 112565, 3, 37521, "10:25", {}}, {"MO", 25201, 7, 3600, "1:00", {}}}),
	Chart("shutdown reasons", WindowRole::ShutdownReasons, ChartUnit::Runs, 0,
		{{"crash", 2, 1, 2, "2", {}}, {"shutdown", 13, 1, 13, "13", {}}}),
	LogList(),
	Chart("endless day", WindowRole::Timeline, ChartUnit::Seconds, 1,
		{{"01.01.2000", 3600, 1, 3600, "1:00", {2000, 1, 1}}}),
};

// Runs of an hour (shutdown), of ten minutes (crash) and one running for an
// hour and a half.
const std::vector<LogRecord> kRecords
	= {Record(kT + 3600, LOG_START), Record(kT + 7200, LOG_SHUTDOWN), Record(kT + 86400, LOG_START),
		Record(kT + 86400 + 600, LOG_CRASH), Record(kT + 3 * 86400, LOG_START)};
// The last argument is the present, 5400 s after the last start, which is where the open run gets
// its length. kRecords must stay above this line, because objects in one file are initialised in
// the order they are defined.
const LogHistory kRuns(kRecords.data(), static_cast<int32>(kRecords.size()), kT + 3 * 86400 + 5400);

// The whole list of log's runs, oldest first; null without log.
std::unique_ptr<RunList> AllRuns(const LogHistory* log)
{
	return log != nullptr ? std::make_unique<RunList>(ListedRuns(*log)) : nullptr;
}

std::string Text(const std::vector<WindowReading>& windows, const LogHistory* list)
{
	ReportStream out;
	// The RunList is a temporary that lives until the end of this statement, so the pointer from
	// get() holds for the length of the call and no longer.
	TextReport(windows, AllRuns(list).get(), out);
	return out.Text();
}

std::string Csv(const std::vector<WindowReading>& windows, const LogHistory* runs)
{
	ReportStream out;
	CsvReport(windows, AllRuns(runs).get(), out);
	return out.Text();
}

std::string Json(const UptimeSummary& summary, const std::vector<WindowReading>& windows,
	const LogHistory* runs)
{
	ReportStream out;
	JsonReport(summary, windows, AllRuns(runs).get(), out);
	return out.Text();
}

// The figures are set by hand and not computed from kRuns: this span runs on for days after the
// present given there. The uptime does fit those runs, 3600 + 600 + 5400 = 9600 s, and 9600 / 3
// gives the average of 3200 s.
UptimeSummary SampleSummary()
{
	UptimeSummary summary;
	summary.firstRecord = kT + 3600;
	summary.spanStart = kT + 3600;
	summary.spanEnd = kT + 3600 + 9 * 86400 + 39600;
	summary.spanSeconds = 9 * 86400 + 39600;
	summary.boots = 3;
	summary.shutdowns = 1;
	summary.crashes = 1;
	summary.lastCrash = kT + 86400 + 600;
	summary.uptimeSeconds = 9600;
	summary.downtimeSeconds = summary.spanSeconds - 9600;
	// Four decimals tell the formats apart: the text rounds to 1.13 and 98.87, while the JSON
	// keeps 1.1345.
	summary.uptimePercent = 1.1345;
	summary.downtimePercent = 98.8655;
	summary.runs = 3;
	summary.averageRunSeconds = 3200;
	summary.longestRunSeconds = 5400;
	summary.shortestRunSeconds = 600;
	summary.downtimes = 2;
	summary.averageDowntimeSeconds = 128700;
	summary.longestDowntimeSeconds = 171000;
	summary.shortestDowntimeSeconds = 86400;
	// The run still going counts as a boot and as a run, so 3 boots are 1 shutdown, 1 crash and
	// this one.
	summary.running = true;
	summary.runningStart = kT + 3 * 86400;
	summary.runningSeconds = 5400;
	return summary;
}

// Captions are padded to the widest in their chart. Times show the label and then the quantity in
// seconds, counts show the unit alone. A blank line separates the blocks and none follows the
// last, which is why charts ends with one and timeline does not.
TEST_F(Formats, TheTextShowsEachChartsColumnsWithTheirUnitAndTheListOnlyWhenAsked)
{
	const std::string charts = "hours per day (1 week)\n"
							   "  SU  10:25 h:mm per day (37521 s)\n"
							   "  MO  1:00 h:mm per day (3600 s)\n"
							   "\n"
							   "shutdown reasons\n"
							   "  crash     2 runs\n"
							   "  shutdown  13 runs\n"
							   "\n";
	const std::string timeline = "endless day\n"
								 "  01.01.2000  1:00 h:mm (3600 s)\n";
	EXPECT_EQ(Text(kWindows, nullptr), charts + timeline);
	// The open run has dashes for its end, yet its length is counted up to the present: 5400 s is
	// 1:30:00.
	EXPECT_EQ(Text(kWindows, &kRuns),
		charts
			+ "Logfile\n"
			  "  01.01.2000 02:00:00 - 01.01.2000 03:00:00 - 1:00:00 shutdown\n"
			  "  02.01.2000 01:00:00 - 02.01.2000 01:10:00 - 0:10:00 crash\n"
			  "  04.01.2000 01:00:00 - --.--.---- --:--:-- - 1:30:00 running\n"
			  "\n"
			+ timeline);
}

TEST_F(Formats, TheTextShowsAChartOfManyColumnsInTwoHalvesSideBySide)
{
	std::vector<ColumnReading> columns;
	// The value is twice the quantity, so a writer that printed the value would show 16 in the
	// last column instead of 8. The odd ninth column goes to the left half, and a quantity of 1
	// takes the singular "run".
	for (int32 i = 0; i < 9; i++)
		columns.push_back({std::to_string(i), i * 2, 2, i, std::to_string(i), {}});
	EXPECT_EQ(Text({Chart("average runtime", WindowRole::Chart, ChartUnit::Runs, 0, columns)},
				  nullptr),
		"average runtime\n"
		"  0  0 runs    5  5 runs\n"
		"  1  1 run     6  6 runs\n"
		"  2  2 runs    7  7 runs\n"
		"  3  3 runs    8  8 runs\n"
		"  4  4 runs\n");
}

// Mode 0 is "s" for seconds but "runs" for counts, so the mode names a unit only together with the
// chart's own.
TEST_F(Formats, EachDisplayModeNamesItsUnit)
{
	struct Case {
		ChartUnit unit;
		int32 mode;
		const char* text;
	} cases[] = {
		{ChartUnit::SecondsPerDay, 1, "h:mm per day"},
		{ChartUnit::SecondsPerDay, 3, "m:ss per day"},
		{ChartUnit::Seconds, 2, "h:mm:ss"},
		{ChartUnit::Seconds, 0, "s"},
		{ChartUnit::Runs, 0, "runs"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.text);
		EXPECT_EQ(UnitText(Chart("t", WindowRole::Chart, c.unit, c.mode, {})), c.text);
	}
}

// A length of a day or more starts with the days and pads the hours to two digits, as in 9d
// 08:20:00; a shorter one has neither, as in 2:40:00. Dates are written year first here, unlike in
// the run list.
TEST_F(Formats, TheSummaryTextNamesEveryFigureInLocalTime)
{
	EXPECT_EQ(SummaryText(SampleSummary()),
		"summary\n"
		"  span        2000-01-01 02:00:00 to 2000-01-10 13:00:00 (9d 11:00:00)\n"
		"  boots       3 (1 shutdown, 1 crash)\n"
		"  uptime      2:40:00 (1.13 %)\n"
		"  downtime    9d 08:20:00 (98.87 %)\n"
		"  runs        3, average 0:53:20, longest 1:30:00, shortest 0:10:00\n"
		"  downtimes   2, average 1d 11:45:00, longest 1d 23:30:00, shortest 1d 00:00:00\n"
		"  running     since 2000-01-04 01:00:00 (1:30:00)\n"
		"  last crash  2000-01-02 01:10:00\n");
}

// Both kinds of row share one header of twelve fields. Chart rows leave the last four empty, run
// rows leave caption to label empty, and the column number starts at 0 again for each chart and
// for the runs. The open run has an empty end but still a duration.
TEST_F(Formats, TheCsvHasChartRowsWithTheirDateAndRunRowsWithTheirOwnColumns)
{
	EXPECT_EQ(Csv(kWindows, &kRuns),
		"chart,column,caption,date,value,divisor,quantity,label,start,end,duration_seconds,"
		"end_kind\n"
		"hours per day (1 week),0,SU,,112565,3,37521,10:25,,,,\n"
		"hours per day (1 week),1,MO,,25201,7,3600,1:00,,,,\n"
		"shutdown reasons,0,crash,,2,1,2,2,,,,\n"
		"shutdown reasons,1,shutdown,,13,1,13,13,,,,\n"
		"endless day,0,01.01.2000,2000-01-01,3600,1,3600,1:00,,,,\n"
		"runs,0,,,,,,,2000-01-01T02:00:00+01:00,2000-01-01T03:00:00+01:00,3600,shutdown\n"
		"runs,1,,,,,,,2000-01-02T01:00:00+01:00,2000-01-02T01:10:00+01:00,600,crash\n"
		"runs,2,,,,,,,2000-01-04T01:00:00+01:00,,5400,running\n");
}

// A comma, a quote, a line feed or a carriage return brings on the quotes, and a quote inside is
// doubled: a lone quote becomes four, two around it and two for itself. Blanks, parentheses and an
// empty field are left bare.
TEST_F(Formats, CsvFieldsAreQuotedWhereTheyNeedIt)
{
	struct Case {
		const char* field;
		const char* written;
	} cases[] = {
		{"plain", "plain"},
		{"", ""},
		{"hours per day (1 week)", "hours per day (1 week)"},
		{"a,b", "\"a,b\""},
		{"say \"hi\"", "\"say \"\"hi\"\"\""},
		{"\"", "\"\"\"\""},
		{"two\nlines", "\"two\nlines\""},
		{"cr\r", "\"cr\r\""},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.field);
		EXPECT_EQ(CsvField(c.field), c.written);
	}
}

TEST_F(Formats, TheJsonHoldsTheSummaryEveryChartAndWithTheListTheRuns)
{
	const nlohmann::json document = nlohmann::json::parse(Json(SampleSummary(), kWindows, &kRuns));
	EXPECT_EQ(document["summary"]["span_start"], "2000-01-01T02:00:00+01:00");
	EXPECT_EQ(document["summary"]["boots"], 3);
	EXPECT_EQ(document["summary"]["running_start"], "2000-01-04T01:00:00+01:00");
	EXPECT_EQ(document["summary"]["uptime_percent"], 1.1345);
	EXPECT_EQ(document["summary"]["shortest_downtime_seconds"], 86400);

	// The list is no chart, so four windows give three entries and index 2 is the timeline. The
	// size is asserted first because indexing a const array does no bounds check.
	ASSERT_EQ(document["charts"].size(), 3u);
	const nlohmann::json& week = document["charts"][0];
	EXPECT_EQ(week["title"], "hours per day (1 week)");
	EXPECT_EQ(week["unit"], "seconds per day");
	EXPECT_EQ(week["display"], "h:mm per day");
	// The whole object is compared, so a column without a date must have no "date" key at all, not
	// even a null one.
	EXPECT_EQ(week["columns"][0],
		nlohmann::json({{"caption", "SU"}, {"value", 112565}, {"divisor", 3}, {"quantity", 37521},
			{"label", "10:25"}}));
	EXPECT_EQ(document["charts"][2]["columns"][0]["date"], "2000-01-01");

	ASSERT_EQ(document["runs"].size(), 3u);
	EXPECT_EQ(document["runs"][1],
		nlohmann::json(
			{{"start", "2000-01-02T01:00:00+01:00"}, {"end", "2000-01-02T01:10:00+01:00"},
				{"duration_seconds", 600}, {"end_kind", "crash"}}));
	EXPECT_TRUE(document["runs"][2]["end"].is_null());
	EXPECT_EQ(document["runs"][2]["end_kind"], "running");

	// Without the list the key is missing altogether, which a reader can tell from a log with no
	// runs.
	EXPECT_FALSE(nlohmann::json::parse(Json(SampleSummary(), kWindows, nullptr)).contains("runs"));
}

TEST_F(Formats, TheHtmlPageHoldsEveryChartAsSvgWithEachBarsValueAsItsTooltip)
{
	// Title and caption hold the characters that HTML must escape; both are looked for in their
	// escaped form below.
	WindowReading odd = Chart("a <b> & \"c\"", WindowRole::Chart, ChartUnit::Runs, 0,
		{{"<1m", 4, 1, 4, "4", {}}});
	std::vector<WindowReading> windows = kWindows;
	windows.push_back(odd);
	const std::string page = HtmlReport(SampleSummary(), windows);
	EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
	EXPECT_NE(page.find("<td>boots</td><td>3 (1 shutdown, 1 crash)</td>"), std::string::npos);
	EXPECT_NE(page.find("<td>downtimes</td><td>2, average 1d 11:45:00, longest 1d 23:30:00, "
						"shortest 1d 00:00:00</td>"),
		std::string::npos);
	size_t charts = 0;
	// Three charts of kWindows and the odd one make four; the list draws no picture.
	for (size_t at = page.find("<svg "); at != std::string::npos; at = page.find("<svg ", at + 1))
		charts++;
	EXPECT_EQ(charts, 4u);
	// The tooltip uses both quantity and divisor: 37521 s is 10 h 25 min, and the divisor 3 is the
	// number of Sundays.
	EXPECT_NE(page.find("<title>Sunday: 10 h 25 min per day on average, 3 Sundays</title>"),
		std::string::npos);
	// 13 of 2 + 13 runs is 86.7 %, rounded to 87.
	EXPECT_NE(page.find("<title>shutdown: 13 runs, 87 % of all</title>"), std::string::npos);
	EXPECT_NE(page.find("<title>Saturday 01.01.2000: 1 h run</title>"), std::string::npos);
	// Each profile's value stands above its bar, and the shutdown chart's
	// columns are wide enough that "crash" and "shutdown" do not touch.
	EXPECT_NE(page.find(">10:25</text>"), std::string::npos);
	EXPECT_NE(page.find(">13</text>"), std::string::npos);
	// These are exact coordinates, so a change to the chart's size, margins or column width means
	// working them out again.
	EXPECT_NE(page.find("<text x=\"32\" y=\"229\" text-anchor=\"middle\">crash</text>\n"
						"<rect class=\"bar\" x=\"67\""),
		std::string::npos);
	EXPECT_NE(page.find("a &lt;b&gt; &amp; &quot;c&quot;"), std::string::npos);
	EXPECT_NE(page.find("<title>&lt;1m: 4 runs</title>"), std::string::npos);
	// Nothing is loaded from elsewhere.
	EXPECT_EQ(page.find("<script"), std::string::npos);
	EXPECT_EQ(page.find("src="), std::string::npos);
	EXPECT_EQ(page.find("href="), std::string::npos);
}

// Each run of other characters becomes one dash, with none at either end, so "  ../x  " keeps only
// its x. An empty title still has to give a usable name, hence "window".
TEST(PictureNames, AreTheTitleInLowerCaseWordsJoinedByDashes)
{
	struct Case {
		const char* title;
		const char* name;
	} cases[] = {
		{"hours per day (1 week)", "hours-per-day-1-week"},
		{"minutes per hour (1 day)", "minutes-per-hour-1-day"},
		{"Logfile", "logfile"},
		{"endless day", "endless-day"},
		{"  ../x  ", "x"}, // nothing that leaves the directory
		{"", "window"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.title);
		EXPECT_EQ(FileNameOf(c.title), c.name);
	}
}

} // namespace
