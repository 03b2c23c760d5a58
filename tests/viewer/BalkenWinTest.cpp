// The chart windows: what each builds, shows and prints, and the
// message a closing window sends.
#include <ScrollView.h>
#include <WindowImage.h>
#include <gtest/gtest.h>
#include <memory>

#include "BalkenWin.h"
#include "KitTesting.h"
#include "KobboDefs.h"
#include "KobboMenuBar.h"
#include "LogFixture.h"
#include "ViewerTestSupport.h"

namespace {

using MakeWindow = BalkenWin* (*)(BRect frame, const myLogfile* log);

// As plain functions of one signature, the instances fit MakeWindow, so a table row can name the
// window class it builds.
template<typename Window>
BalkenWin* Make(BRect frame, const myLogfile* log)
{
	return new Window(frame, log);
}

// Common ground of the chart tests: Build makes a window on the log that Load read, and Labels and
// Captions turn its chart into plain string lists, so that one comparison covers the number of
// columns and their texts.
class ChartWindows : public LogFixture {
protected:
	// Builds a window at frame on the loaded log, keeping what it prints.
	std::unique_ptr<BalkenWin> Build(MakeWindow make, BRect frame = BRect(100, 100, 297, 250))
	{
		// Capturing covers the construction alone, so nothing printed by Load before it or by Show
		// after it gets into output.
		testing::internal::CaptureStdout();
		std::unique_ptr<BalkenWin> window(make(frame, log.get()));
		output = testing::internal::GetCapturedStdout();
		return window;
	}

	static std::vector<std::string> Labels(const StatistikView& chart)
	{
		std::vector<std::string> texts;
		for (int32 i = 0; i < chart.Elements(); i++)
			texts.push_back(chart.Label(i)->Text());
		return texts;
	}

	// A bar without a caption answers null, which a std::string must not be built from; "(none)"
	// stands in for it and shows up in a failed comparison.
	static std::vector<std::string> Captions(const StatistikView& chart)
	{
		std::vector<std::string> texts;
		for (int32 i = 0; i < chart.Elements(); i++)
			texts.push_back(chart.Bar(i)->Text() != nullptr ? chart.Bar(i)->Text() : "(none)");
		return texts;
	}

	// What the latest Build printed; the next Build replaces it.
	std::string output;
};

// With no records the fixed charts still have their full set of columns, all at zero, while the
// two timelines have none and report -1 columns.
TEST_F(ChartWindows, EachBuildsItsEmptyChartAndPrintsItsLines)
{
	const struct {
		MakeWindow make;
		const char* title;
		int32 kind;
		int32 columns;
		int32 mode;
		// Null for the timelines, which have no label to compare.
		const char* label; // every label on an empty log
		const char* output;
	} cases[] = {
		{Make<StdDownWin>, "shutdown reasons", 1, 2, DISP_NUMBER, "0", ""},
		{Make<StdDayWin>, "minutes per hour (1 day)", 2, 24, DISP_MINUTES_SECONDS, "0:00",
			"Start DayWin \nreturn(NULL)\nEnd DayWin \n"},
		{Make<StdWoWin>, "hours per day (1 week)", 3, 7, DISP_HOURS_MINUTES, "0:00",
			"Start WoWin \nreturn(NULL)\nreturn(NULL)\n"},
		{Make<StdMoWin>, "hours per day (1 year)", 4, 12, DISP_HOURS_MINUTES, "0:00",
			"Start MoWin \nreturn(NULL)\nreturn(NULL)\n"},
		{Make<AvRunWin>, "average runtime", 7, 12, DISP_NUMBER, "0",
			"Start AvRunWin \nreturn(NULL)\n"},
		{Make<EndlDayWin>, "endless day", 8, -1, DISP_HOURS_MINUTES, nullptr,
			"Start EndlDayWin balkenanzahl:-1\n"},
		{Make<EndlWeekWin>, "endless week", 9, -1, DISP_HOURS_MINUTES, nullptr,
			"Start EndlWeekWin \n"},
	};
	// Declared outside the loop, so that loading and every window see the same present.
	test_clock::ScopedPresent present(test_clock::Utc("1999-12-25 12:00:00"));
	Load({});
	for (const auto& c : cases) {
		SCOPED_TRACE(c.title);
		std::unique_ptr<BalkenWin> window = Build(c.make);
		EXPECT_EQ(output, c.output);
		EXPECT_STREQ(window->Title(), c.title);
		EXPECT_EQ(window->Kind(), c.kind);
		EXPECT_EQ(window->Balkenanzahl(), c.columns);
		EXPECT_TRUE(window->IsHidden()) << "the application shows it";
		StatistikView& chart = *window->ChartView();
		EXPECT_STREQ(chart.Name(), c.title);
		EXPECT_EQ(chart.TextDisp(), c.mode);
		EXPECT_EQ(chart.Rows(), 1);
		// Balkenanzahl may be -1, but the chart's number of elements is then 0.
		EXPECT_EQ(chart.Elements(), c.columns > 0 ? c.columns : 0);
		// The expected list has as many entries as the chart; for a timeline it is empty, and the
		// "" only avoids building a string from null.
		EXPECT_EQ(Labels(chart),
			std::vector<std::string>(static_cast<size_t>(chart.Elements()),
				c.label ? c.label : ""));
		window->Show();
		kit::WindowImage image(window.get());
		// Both edges of a BRect belong to it: 100 to 297 is 198 pixels wide, 100 to 250 is 151
		// high.
		EXPECT_EQ(image.Width(), 198);
		EXPECT_EQ(image.Height(), 151);
	}
}

// Checks the layout in the default frame of Build, whose inner right and bottom edges are 197 and
// 150. The menu bar's height depends on its items, so the other positions are derived from
// menu.bottom and not written as numbers.
TEST_F(ChartWindows, MenuBarAboveTheChartAboveTheScrollBar)
{
	Load({});
	std::unique_ptr<BalkenWin> window = Build(Make<StdWoWin>);
	const BRect menu = window->MenuBar()->Frame();
	EXPECT_EQ(menu.top, 0);
	EXPECT_EQ(menu.right, 197);
	EXPECT_GT(menu.bottom, 0) << "the bar takes the height of its items";
	BScrollView* scroller = dynamic_cast<BScrollView*>(window->FindView("scr"));
	ASSERT_NE(scroller, nullptr);
	EXPECT_EQ(scroller->Target(), window->ChartView());
	EXPECT_EQ(scroller->Frame(), BRect(0, menu.bottom, 197, 150));
	EXPECT_NE(scroller->ScrollBar(B_HORIZONTAL), nullptr);
	EXPECT_EQ(scroller->ScrollBar(B_VERTICAL), nullptr);
	// The chart must find the same bar as its scroll view does, since callers reach the bar
	// through the chart.
	EXPECT_EQ(window->ChartView()->ScrollBar(B_HORIZONTAL), scroller->ScrollBar(B_HORIZONTAL));
	// The chart, in the scroll view's coordinates: from the menu bar's bottom
	// edge down to y 136 of the window.
	EXPECT_EQ(window->ChartView()->Frame(), BRect(0, 0, 197, 136 - menu.bottom));
}

// The expected values follow from cutting runs at the column borders. A run from 10:30 with the
// present at 12:15 gives hour 10 30:00, hour 11 60:00 and hour 12 15:00. The four hours from
// Saturday 22:00 give Saturday and Sunday 2:00 each. In the year chart, January's 734 hours over
// 31 days make 23:40 a day, and February's single day so far has 12:00.
TEST_F(ChartWindows, ShowTheirComputedColumns)
{
	const int32 first = Utc("1999-12-24 22:00:00");
	// In the run lengths a bound belongs to the next column: exactly 2 h counts under "<6h", and
	// the running run of exactly 5 min under "<15m". In the endless week, 10 h from Saturday 20:00
	// split at Sunday midnight into 4:00 and 6:00, and the week of the present follows with 0:00.
	const struct {
		const char* name;
		MakeWindow make;
		std::vector<RecordSpec> log;
		const char* present;
		// Only the columns that differ are listed, by index; the others are expected to read fill.
		std::vector<std::pair<size_t, std::string>> labels; // others: fill
		const char* fill;
		std::vector<std::string> captions; // empty: not looked at
		const char* output;
	} cases[] = {
		{"hours", Make<StdDayWin>, {{Utc("1999-12-24 10:30:00"), LOG_START}}, "1999-12-24 12:15:00",
			{{10, "30:00"}, {11, "60:00"}, {12, "15:00"}}, "0:00", {},
			"Start DayWin \nreturn(NULL)\nEnd DayWin \n"},
		{"weekdays", Make<StdWoWin>, Finished(Utc("1999-12-25 22:00:00"), 4 * 3600),
			"1999-12-26 12:00:00", {{6, "2:00"}, {0, "2:00"}}, "0:00",
			{"SU", "MO", "TU", "WE", "TH", "FR", "SA"}, "Start WoWin \nreturn(NULL)\n"},
		{"months", Make<StdMoWin>, {{Utc("2000-01-01 10:00:00"), LOG_START}}, "2000-02-01 12:00:00",
			{{0, "23:40"}, {1, "12:00"}}, "0:00",
			{"JAN", "FEB", "MAR", "APR", "MAI", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEZ"},
			"Start MoWin \nreturn(NULL)\n"},
		{"run lengths", Make<AvRunWin>,
			Finished(Utc("1999-12-01 00:00:00"), 30) + Finished(Utc("1999-12-02 00:00:00"), 7200)
				+ Finished(Utc("1999-12-03 00:00:00"), 10 * 86400)
				+ std::vector<RecordSpec>{{Utc("1999-12-24 11:55:00"), LOG_START}},
			"1999-12-24 12:00:00", {{0, "1"}, {2, "1"}, {6, "1"}, {11, "1"}}, "0",
			{"<1m", "<5m", "<15m", "<30m", "<1h", "<2h", "<6h", "<12h", "<1d", "<3d", "<1w", ">1w"},
			"Start AvRunWin \nreturn(NULL)\n"},
		{"shutdown reasons", Make<StdDownWin>,
			{{100, 0}, {200, 1}, {300, 0}, {400, 2}, {500, 0}, {600, 2}, {700, 0}},
			"1999-12-24 12:00:00", {{0, "2"}, {1, "1"}}, "0", {"crash", "shutdown"}, ""},
		{"endless day", Make<EndlDayWin>, {{first, LOG_START}}, "1999-12-25 02:00:00",
			{{0, "2:00"}, {1, "2:00"}}, "", {"24.12.1999", "25.12.1999"},
			"Start EndlDayWin balkenanzahl:2\n"},
		{"endless week", Make<EndlWeekWin>,
			Finished(Utc("1999-12-22 10:00:00"), 0) + Finished(Utc("1999-12-25 20:00:00"), 36000),
			"2000-01-03 12:00:00", {{0, "4:00"}, {1, "6:00"}, {2, "0:00"}}, "",
			{"19.12.1999", "26.12.1999", "02.01.2000"}, "Start EndlWeekWin \n"},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.name);
		// Set before Load and Build, because a run without an end is counted up to the present.
		test_clock::ScopedPresent present(test_clock::Utc(c.present));
		Load(c.log);
		std::unique_ptr<BalkenWin> window = Build(c.make);
		EXPECT_EQ(output, c.output);
		const StatistikView& chart = *window->ChartView();
		// Start with fill in every column, then put in the listed exceptions.
		std::vector<std::string> labels(static_cast<size_t>(chart.Elements()), c.fill);
		for (const auto& [column, text] : c.labels) {
			// Must be an ASSERT: a chart with too few columns would otherwise make the next line
			// write past the end.
			ASSERT_LT(column, labels.size());
			labels[column] = text;
		}
		EXPECT_EQ(Labels(chart), labels);
		if (!c.captions.empty()) {
			EXPECT_EQ(Captions(chart), c.captions);
		}
	}
}

// The middle of view in its window's coordinates.
BPoint MiddleInWindow(const BView& view)
{
	const BRect bounds = view.Bounds();
	BPoint point((bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2);
	// Each step turns a point in v's coordinates into its parent's: add where v stands, take off
	// how far v is scrolled. A bar at x 50 in a chart scrolled by 40 thus lies at x 10 of what the
	// chart shows.
	for (const BView* v = &view; v != nullptr; v = v->Parent()) {
		point.x += v->Frame().left - v->Bounds().left;
		point.y += v->Frame().top - v->Bounds().top;
	}
	return point;
}

// The pointer resting on a bar or on its label shows the column in words,
// as the window shows it on the screen.
TEST_F(ChartWindows, ABarAndItsLabelSayWhatTheColumnIs)
{
	// The shares are of the ended runs: with two crashes and one shutdown they are 67 % and 33 %.
	// The timeline cases cut one run from 22:00 to 02:00 at midnight, so both days say 2 h.
	const struct {
		const char* name;
		MakeWindow make;
		std::vector<RecordSpec> log;
		const char* present;
		int32 column;
		bool label; // else the bar
		const char* tip;
	} cases[] = {
		{"a crash bar", Make<StdDownWin>,
			{{100, 0}, {200, 1}, {300, 0}, {400, 2}, {500, 0}, {600, 2}, {700, 0}},
			"1999-12-24 12:00:00", 0, false, "crash: 2 runs, 67 % of all"},
		{"a shutdown label", Make<StdDownWin>,
			{{100, 0}, {200, 1}, {300, 0}, {400, 2}, {500, 0}, {600, 2}, {700, 0}},
			"1999-12-24 12:00:00", 1, true, "shutdown: 1 run, 33 % of all"},
		{"a weekday bar", Make<StdWoWin>, Finished(Utc("1999-12-25 22:00:00"), 4 * 3600),
			"1999-12-26 12:00:00", 0, false, "Sunday: 2 h per day on average, 1 Sunday"},
		{"a timeline column", Make<EndlDayWin>, {{Utc("1999-12-24 22:00:00"), LOG_START}},
			"1999-12-25 02:00:00", 1, false, "Saturday 25.12.1999: 2 h run"},
		{"a timeline label", Make<EndlDayWin>, {{Utc("1999-12-24 22:00:00"), LOG_START}},
			"1999-12-25 02:00:00", 0, true, "Friday 24.12.1999: 2 h run"},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.name);
		test_clock::ScopedPresent present(test_clock::Utc(c.present));
		Load(c.log);
		std::unique_ptr<BalkenWin> window = Build(c.make, BRect(100, 100, 500, 300));
		// The tip is looked up at a place in the window, so the window is shown and its pending
		// events handled first.
		window->Show();
		kit::testing::ProcessPendingEvents();
		const StatistikView& chart = *window->ChartView();
		ASSERT_LT(c.column, chart.Elements());
		// The casts give both branches one type, as the conditional operator needs.
		const BView& part = c.label ? static_cast<const BView&>(*chart.Label(c.column))
									: static_cast<const BView&>(*chart.Bar(c.column));
		EXPECT_EQ(kit::testing::ToolTipAt(window.get(), MiddleInWindow(part)), c.tip);
	}
}

// Three kernels: 6.1.0-1 booted on the 1st (shut down), 3rd (crashed) and
// 7th (shut down), 6.1.0-2 on the 2nd and 5th (both crashed), 6.1.0-3 on the
// 4th (shut down). The 6th's entry is damaged and the 20th's lies after the
// present: their kernels count nowhere.
TEST_F(ChartWindows, CrashesPerKernelShowEachReleaseInFirstBootOrder)
{
	const int32 day = 86400;
	const int32 t = Utc("2000-01-01 00:00:00");
	// The order here must match kernels and starts below. The record of kind 7 is the damage in
	// the 6th's run, and the last start has no end and lies after the present.
	const std::vector<RecordSpec> records = Finished(t + 3600, 7200)
		+ std::vector<RecordSpec>{{t + day, LOG_START}, {t + day + 600, LOG_CRASH},
			{t + 2 * day, LOG_START}, {t + 2 * day + 1200, LOG_CRASH}}
		+ Finished(t + 3 * day, 5400)
		+ std::vector<RecordSpec>{{t + 4 * day, LOG_START}, {t + 4 * day + 3600, LOG_CRASH},
			{t + 5 * day, LOG_START}, {t + 5 * day + 60, 7}}
		+ Finished(t + 6 * day, 7200) + std::vector<RecordSpec>{{t + 19 * day, LOG_START}};
	const char* const kernels[]
		= {"6.1.0-1", "6.1.0-2", "6.1.0-1", "6.1.0-3", "6.1.0-2", "6.1.0-3", "6.1.0-1", "6.1.0-2"};
	// The boot times of the records above, entry by entry: a facts line belongs to a boot through
	// this number.
	const int32 starts[] = {t + 3600, t + day, t + 2 * day, t + 3 * day, t + 4 * day, t + 5 * day,
		t + 6 * day, t + 19 * day};
	std::string facts;
	for (size_t i = 0; i < 8; i++) {
		facts += "{\"boot\":" + std::to_string(starts[i]) + ",\"kernel\":\"" + kernels[i] + "\"}\n";
	}
	// The kernel names stand only in this file, so it must be written before the log is loaded and
	// the window built.
	WriteBytes(env.Dir().File("Uptraq.facts"), std::vector<uint8>(facts.begin(), facts.end()));
	test_clock::ScopedPresent present(test_clock::Utc("2000-01-10 12:00:00"));
	Load(records);
	std::unique_ptr<BalkenWin> window = Build(Make<KernelWin>, BRect(100, 100, 500, 300));
	EXPECT_STREQ(window->Title(), "crashes per kernel");
	EXPECT_EQ(window->Balkenanzahl(), 3);
	const StatistikView& chart = *window->ChartView();
	EXPECT_EQ(Captions(chart), (std::vector<std::string>{"6.1.0-1", "6.1.0-2", "6.1.0-3"}));
	// 6.1.0-1 crashed once in three boots, which the tip below gives as 33 %. 6.1.0-3 crashed in
	// none and still keeps its column.
	EXPECT_EQ(Labels(chart), (std::vector<std::string>{"1", "2", "0"}));
	window->Show();
	kit::testing::ProcessPendingEvents();
	// The last boots show what is left out: 6.1.0-2 ends at the 5th and not the 20th, 6.1.0-3 at
	// the 4th and not the 6th.
	const char* const tips[] = {
		"6.1.0-1: 1 crash in 3 boots, crash rate 33 %, first boot 01.01.2000 01:00, "
		"last boot 07.01.2000 00:00",
		"6.1.0-2: 2 crashes in 2 boots, crash rate 100 %, first boot 02.01.2000 00:00, "
		"last boot 05.01.2000 00:00",
		"6.1.0-3: 0 crashes in 1 boot, crash rate 0 %, first boot 04.01.2000 00:00, "
		"last boot 04.01.2000 00:00",
	};
	for (int32 i = 0; i < 3; i++)
		EXPECT_EQ(kit::testing::ToolTipAt(window.get(), MiddleInWindow(*chart.Bar(i))), tips[i]);
}

// StdDayWin is the counterexample: its captions must stay level, while those of both timelines
// stand at 90 degrees.
TEST_F(ChartWindows, TimelinesTurnTheirCaptions)
{
	test_clock::ScopedPresent present(test_clock::Utc("1999-12-31 12:00:00"));
	Load({{Utc("1999-12-01 10:00:00"), LOG_START}});
	for (MakeWindow make : {Make<EndlDayWin>, Make<EndlWeekWin>, Make<StdDayWin>}) {
		std::unique_ptr<BalkenWin> window = Build(make);
		const StatistikView& chart = *window->ChartView();
		// Without a column the loop below would check nothing and pass.
		ASSERT_GT(chart.Elements(), 0);
		const bool timeline
			= window->Kind() == KIND_ENDLESS_DAY || window->Kind() == KIND_ENDLESS_WEEK;
		for (int32 i = 0; i < chart.Elements(); i++)
			EXPECT_EQ(chart.Bar(i)->Rotation(), timeline ? 90 : 0) << window->Title();
	}
}

TEST_F(ChartWindows, ClosingPostsKindAndFrameAndAgrees)
{
	Load({});
	const BRect frame(120, 130, 317, 280);
	std::unique_ptr<BalkenWin> window = Build(Make<StdWoWin>, frame);
	// Discards what was posted so far, so that the count below sees only the closing message.
	TheApp().TakeMessages();
	// Called directly, this only asks: the window stays alive and owned by the pointer, and its
	// message waits in the application to be taken.
	EXPECT_TRUE(window->QuitRequested());
	const std::vector<BMessage> posted = TheApp().TakeMessages();
	ASSERT_EQ(posted.size(), 1u);
	// A character constant of four letters is an int, while what is unsigned.
	EXPECT_EQ(posted[0].what, static_cast<uint32>('wcls'));
	EXPECT_EQ(posted[0].FindInt32("kind"), 3);
	EXPECT_EQ(posted[0].FindRect("pos"), frame);
}

} // namespace
