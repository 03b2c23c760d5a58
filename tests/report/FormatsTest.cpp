// The text and CSV layouts of the report and the picture file names.
#include <gtest/gtest.h>

#include "ReportFormats.h"

namespace {

WindowReading Chart(const char* title, std::vector<ColumnReading> columns)
{
	WindowReading chart;
	chart.title = title;
	chart.columns = std::move(columns);
	return chart;
}

WindowReading LogList(std::vector<std::string> lines)
{
	WindowReading log;
	log.title = "Logfile";
	log.kind = 5;
	log.isChart = false;
	log.lines = std::move(lines);
	return log;
}

const std::vector<WindowReading> kWindows = {
	Chart("shutdown reasons", {{"crash", 2, 1, 2, "2"}, {"shutdown", 13, 1, 13, "13"}}),
	LogList({"24.12.1999 18:05:09 - 24.12.1999 20:10:00 - 2:04:51"}),
	Chart("endless day", {}),
};

TEST(TextReport, ShowsEachChartsTitleThenCaptionQuantityFractionAndLabel)
{
	EXPECT_EQ(TextReport(kWindows, false),
		"shutdown reasons\n"
		"  crash      2 (2 / 1)   2\n"
		"  shutdown  13 (13 / 1)  13\n"
		"\n"
		"endless day\n");
}

TEST(TextReport, ListAddsTheLogLinesAtTheLogWindowsSlot)
{
	EXPECT_EQ(TextReport(kWindows, true),
		"shutdown reasons\n"
		"  crash      2 (2 / 1)   2\n"
		"  shutdown  13 (13 / 1)  13\n"
		"\n"
		"Logfile\n"
		"  24.12.1999 18:05:09 - 24.12.1999 20:10:00 - 2:04:51\n"
		"\n"
		"endless day\n");
}

TEST(CsvReport, HasAHeaderAndOneRowPerColumnAndWithListOnePerLine)
{
	EXPECT_EQ(CsvReport(kWindows, false),
		"chart,column,caption,value,divisor,quantity,label\n"
		"shutdown reasons,0,crash,2,1,2,2\n"
		"shutdown reasons,1,shutdown,13,1,13,13\n");
	EXPECT_EQ(CsvReport(kWindows, true),
		"chart,column,caption,value,divisor,quantity,label\n"
		"shutdown reasons,0,crash,2,1,2,2\n"
		"shutdown reasons,1,shutdown,13,1,13,13\n"
		"Logfile,0,,,,,24.12.1999 18:05:09 - 24.12.1999 20:10:00 - 2:04:51\n");
}

TEST(CsvReport, QuotesFieldsThatNeedIt)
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
		{"  ../x  ", "x"},  // nothing that leaves the directory
		{"", "window"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.title);
		EXPECT_EQ(FileNameOf(c.title), c.name);
	}
}

} // namespace
