// What the report reads back from the viewer's windows equals what the same
// windows, built by the test on the same log at the same present, show.
#include <gtest/gtest.h>
#include <sstream>

#include "ListView.h"
#include "Metrics.h"
#include "ReportFixture.h"
#include "ReportFormats.h"
#include "ReportWindows.h"

namespace {

struct TextSection {
	std::string title;
	// The words of each column line: caption, quantity, "(value", "/",
	// "divisor)", label; a line of a text window as one word.
	std::vector<std::vector<std::string>> lines;
};

std::vector<TextSection> Sections(const std::string& text)
{
	std::vector<TextSection> sections;
	std::istringstream in(text);
	std::string line;
	while (std::getline(in, line)) {
		if (line.empty())
			continue;
		if (line.rfind("  ", 0) != 0) {
			sections.push_back({line, {}});
			continue;
		}
		std::vector<std::string> words;
		if (sections.back().title == "Logfile" || sections.back().title == "average uptime") {
			words.push_back(line.substr(2));
		} else {
			std::istringstream split(line);
			for (std::string word; split >> word;)
				words.push_back(word);
		}
		sections.back().lines.push_back(words);
	}
	return sections;
}

bool All(int32) { return true; }

using ReportReadBack = ReportFixture;

TEST_F(ReportReadBack, TheTextReportShowsWhatEachWindowShowsColumnForColumn)
{
	std::string text;
	{
		ReportWindows windows(log.get(), All);
		text = TextReport(windows.Readings(), true);
	}
	std::vector<TextSection> sections = Sections(text);
	ASSERT_EQ(sections.size(), size_t(kWindowSlotCount)) << text;

	for (int32 slot = 0; slot < kWindowSlotCount; slot++) {
		std::unique_ptr<BWindow> window = Build(slot);
		const TextSection& section = sections[slot];
		SCOPED_TRACE(window->Title());
		EXPECT_EQ(section.title, window->Title());
		if (StatistikView* chart = ChartOf(window.get())) {
			ASSERT_EQ(section.lines.size(), size_t(chart->Elements()));
			for (int32 i = 0; i < chart->Elements(); i++) {
				SCOPED_TRACE(i);
				const std::vector<std::string>& words = section.lines[i];
				ASSERT_EQ(words.size(), 6u);
				EXPECT_EQ(words[0], chart->Bar(i)->Text());
				EXPECT_EQ(words[1], std::to_string(StatistikView::Quotient(*chart->Bar(i))));
				EXPECT_EQ(words[2], "(" + std::to_string(chart->Bar(i)->value));
				EXPECT_EQ(words[4], std::to_string(chart->Bar(i)->divisor) + ")");
				EXPECT_EQ(words[5], chart->Label(i)->Text());
			}
		} else {
			BListView* list = dynamic_cast<BListView*>(window->FindView("view"));
			ASSERT_NE(list, nullptr);
			ASSERT_EQ(section.lines.size(), size_t(list->CountItems()));
			for (int32 i = 0; i < list->CountItems(); i++)
				EXPECT_EQ(section.lines[i][0], list->ItemAt(i)->DisplayText());
		}
	}
}

TEST_F(ReportReadBack, ReadsTheNumbersTheSampleLogGives)
{
	ReportWindows windows(log.get(), All);
	std::vector<WindowReading> readings = windows.Readings();
	ASSERT_EQ(readings.size(), size_t(kWindowSlotCount));
	auto label = [&readings](int32 slot, const char* caption) -> std::string {
		for (const ColumnReading& column : readings[slot].columns) {
			if (column.caption == caption)
				return column.label;
		}
		return "(no column " + std::string(caption) + ")";
	};
	struct Case {
		int32 slot;
		const char* caption;
		const char* label;
	} cases[] = {
		{2, "crash", "1"},
		{2, "shutdown", "2"},
		// Ten days covered: hour 0 ran 600 + 3600 + 3600 seconds in all.
		{3, "00", "13:00"},
		{3, "01", "15:00"},
		{3, "12", "0:00"},
		{5, "<15m", "1"},
		{5, "<2h", "2"},
		{5, "<1d", "1"},  // the running run, 12 hours so far
		{6, "01.01.2000", "1:00"},
		{6, "10.01.2000", "12:00"},
		{7, "26.12.1999", "1:00"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.caption);
		EXPECT_EQ(label(c.slot, c.caption), c.label);
	}
	EXPECT_EQ(readings[6].columns.size(), 10u);
	EXPECT_EQ(readings[7].columns.size(), 3u);
	EXPECT_FALSE(readings[4].isChart);
	ASSERT_EQ(readings[4].lines.size(), 4u);
	EXPECT_EQ(readings[4].lines[3], "10.01.2000 00:00:00 - --.--.---- --:--:-- - 12:00:00");

	// The metrics count the ends as the chart does.
	const LogMetrics metrics = MetricsOf(*log);
	EXPECT_EQ(metrics.crashes, 1);
	EXPECT_EQ(metrics.shutdowns, 2);
}

TEST_F(ReportReadBack, BuildsOnlyTheWindowsAskedForInSlotOrder)
{
	ReportWindows windows(log.get(), [](int32 kind) { return kind == 1 || kind == 3; });
	ASSERT_EQ(windows.Windows().size(), 2u);
	EXPECT_EQ(windows.Windows()[0].slot, 0);
	EXPECT_EQ(windows.Windows()[0].kind, 3);
	EXPECT_EQ(windows.Windows()[1].slot, 2);
	EXPECT_STREQ(windows.Windows()[1].window->Title(), "shutdown reasons");
}

} // namespace
