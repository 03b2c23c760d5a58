/*
 * Builds a chart window from its slot's row and keeps its chart in step with the log. The base
 * constructor lays out the menu bar and an empty chart of the right column count; the derived
 * constructors then compute the columns and hand them over through ShowColumns. Later updates
 * arrive in ShowLog with their columns already computed, and replace the chart view only when the
 * column count changes. The chart, its column count and the columns shown therefore have to change
 * together.
 */
#include "BalkenWin.h"

#include <ScrollBar.h>
#include <ScrollView.h>
#include <algorithm>
#include <cstdio>

#include "ChartModel.h"
#include "ChartsAhead.h"
#include "ColumnTips.h"
#include "KobboDefs.h"
#include "KobboMenuBar.h"
#include "LogHistory.h"
#include "SleepChoice.h"
#include "StatistikView.h"
#include "WindowSlots.h"
#include "myLogfile.h"

// --- BalkenWin -------------------------------------------------------------

BalkenWin::BalkenWin(BRect frame, const myLogfile* log, int32 windowKind)
	: BWindow(frame, SlotSpecOfKind(windowKind)->title, B_TITLED_WINDOW, 0, B_CURRENT_WORKSPACE),
	  kind(windowKind),
	  present(time(nullptr))
{
	// Children are placed in the window's own coordinates, so the screen position is taken off.
	BRect bounds = frame;
	bounds.OffsetTo(B_ORIGIN);
	menuBar = new KobboMenuBar(bounds, nullptr);
	AddChild(menuBar);
	BuildChart(ViewerColumnCount(*SlotSpecOfKind(kind), LogHistory::Of(*log, present)));
}

// Runs both at construction, when there is no scroller yet, and on a changed column count. The new
// chart has no values until ShowColumns follows.
void BalkenWin::BuildChart(int32 count)
{
	const SlotSpec& chart = *SlotSpecOfKind(kind);
	float scrolledTo = 0;
	// A timeline opens at its newest column, and a new column keeps it there
	// unless the user had scrolled away.
	const bool timeline = chart.role == SlotRole::Timeline;
	// Starts true so that a timeline's first chart is not moved back to column 0 by the SetValue
	// at the end.
	bool atEnd = true;
	// The scroll position must be read first: deleting the scroll view deletes the chart inside it
	// too.
	if (scroller != nullptr) {
		scrolledTo = chartView->Bounds().left;
		atEnd = chartView->ScrolledToEnd();
		RemoveChild(scroller);
		delete scroller;
	}
	balkenanzahl = count;
	// From the menu bar's bottom edge down to the horizontal scroll bar.
	const BRect bounds = Bounds();
	const BRect chartFrame(0, menuBar->Frame().bottom, bounds.right,
		bounds.bottom - B_H_SCROLL_BAR_HEIGHT);
	chartView = new StatistikView(chartFrame, chart.title, balkenanzahl, 1, B_FOLLOW_ALL);
	chartView->SetTextDisp(chart.chart->displayMode);
	chartView->SetShowsNewest(timeline);
	// Adding the scroll view attaches the chart, which creates its bars.
	scroller = new BScrollView("scr", chartView, B_FOLLOW_ALL, 0, true, false, B_NO_BORDER);
	AddChild(scroller);
	if (timeline)
		chartView->SetTextRotation(90.0f);
	// A timeline that stood at its end is left to show its newest column; other charts return to
	// their old offset.
	if (BScrollBar* bar = chartView->ScrollBar(B_HORIZONTAL);
		bar != nullptr && !(timeline && atEnd))
		bar->SetValue(scrolledTo);
}

void BalkenWin::ShowLog(const myLogfile*, const SlotContent& content)
{
	const int32 count = static_cast<int32>(content.columns.values.size());
	// A count of -1 and one of 0 both mean an empty chart, so an empty log that stays empty causes
	// no rebuild.
	if (count != std::max(balkenanzahl, 0))
		BuildChart(count > 0 ? count : -1);
	if (count > 0)
		ShowColumns(content.columns);
}

BalkenWin::~BalkenWin() = default;

bool BalkenWin::QuitRequested()
{
	// Sent before returning true, as the window is then destroyed and its frame is gone.
	PostWindowClosed(kind, Frame());
	return true;
}

ChartColumns BalkenWin::Columns(const myLogfile& log) const
{
	std::optional<ChartsAhead::Computed> ahead = ChartsAhead::Take(kind);
	// Columns computed ahead serve only if they match the chart's count. A count of -1 becomes a
	// huge size_t and matches none. Otherwise they are computed now, against the same present that
	// set the count.
	if (ahead && ahead->columns.values.size() == static_cast<size_t>(balkenanzahl)) {
		std::fputs(ahead->printed.c_str(), stdout);
		return std::move(ahead->columns);
	}
	return ViewerColumns(*SlotSpecOfKind(kind), LogHistory::Of(log, present), balkenanzahl);
}

void BalkenWin::ShowColumns(ChartColumns columns)
{
	const size_t count = static_cast<size_t>(chartView->Elements());
	// Too few values would not cover the chart's columns, so the chart and the columns shown stay
	// as they were.
	if (count == 0 || columns.values.size() < count)
		return;
	shown = std::move(columns);
	// Captures the window, not the columns, so a tooltip reads whatever is shown when it is asked
	// for.
	chartView->SetColumnToolTips([this](int32 column) {
		return ColumnToolTip(ReadChart(SlotOfKind(kind), shown), static_cast<size_t>(column));
	});
	const std::vector<const char*> captions = shown.CaptionTexts();
	// Divisors and captions are optional: a list shorter than the chart is passed as null rather
	// than in part.
	chartView->SetWerte(shown.values.data(),
		shown.divisors.size() >= count ? shown.divisors.data() : nullptr,
		captions.size() >= count ? captions.data() : nullptr);
}

// --- The charts ------------------------------------------------------------

StdDayWin::StdDayWin(BRect frame, const myLogfile* log) : BalkenWin(frame, log, KIND_MINUTES_DAY)
{
	printf("Start DayWin \n");
	// Output saved from a computation ahead is printed inside this call, so it still lands between
	// the Start and End lines.
	ShowColumns(Columns(*log));
	printf("End DayWin \n");
}

StdDayWin::~StdDayWin() = default;

StdWoWin::StdWoWin(BRect frame, const myLogfile* log) : BalkenWin(frame, log, KIND_HOURS_WEEK)
{
	printf("Start WoWin \n");
	ShowColumns(Columns(*log));
}

StdWoWin::~StdWoWin() = default;

StdMoWin::StdMoWin(BRect frame, const myLogfile* log) : BalkenWin(frame, log, KIND_HOURS_YEAR)
{
	printf("Start MoWin \n");
	ShowColumns(Columns(*log));
}

StdMoWin::~StdMoWin() = default;

AvRunWin::AvRunWin(BRect frame, const myLogfile* log) : BalkenWin(frame, log, KIND_AVERAGE_RUNTIME)
{
	printf("Start AvRunWin \n");
	ShowColumns(Columns(*log));
}

AvRunWin::~AvRunWin() = default;

EndlDayWin::EndlDayWin(BRect frame, const myLogfile* log) : BalkenWin(frame, log, KIND_ENDLESS_DAY)
{
	printf("Start EndlDayWin balkenanzahl:%d\n", static_cast<int>(Balkenanzahl()));
	// Without a first start the count is -1 and there are no columns to ask for.
	if (Balkenanzahl() > 0)
		ShowColumns(Columns(*log));
}

EndlDayWin::~EndlDayWin() = default;

EndlWeekWin::EndlWeekWin(BRect frame, const myLogfile* log)
	: BalkenWin(frame, log, KIND_ENDLESS_WEEK)
{
	printf("Start EndlWeekWin \n");
	if (Balkenanzahl() > 0)
		ShowColumns(Columns(*log));
}

EndlWeekWin::~EndlWeekWin() = default;
