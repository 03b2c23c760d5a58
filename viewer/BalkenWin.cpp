#include "BalkenWin.h"

#include <ScrollView.h>
#include <cstdio>

#include "ChartValues.h"
#include "KobboDefs.h"
#include "KobboMenuBar.h"
#include "StatistikView.h"
#include "myLogfile.h"

namespace {

struct ChartKind {
	int32 kind;
	int32 columns;  // 0: counted from the log (the timelines)
	int32 displayMode;
};

const ChartKind kChartKinds[] = {
	{KIND_SHUTDOWN_REASONS, 2, DISP_NUMBER},
	{KIND_MINUTES_DAY, 24, DISP_MINUTES_SECONDS},
	{KIND_HOURS_WEEK, 7, DISP_HOURS_MINUTES},
	{KIND_HOURS_YEAR, 12, DISP_HOURS_MINUTES},
	{KIND_AVERAGE_RUNTIME, 12, DISP_NUMBER},
	{KIND_ENDLESS_DAY, 0, DISP_HOURS_MINUTES},
	{KIND_ENDLESS_WEEK, 0, DISP_HOURS_MINUTES},
};

ChartKind chart_kind(int32 kind)
{
	for (const ChartKind& chart : kChartKinds) {
		if (chart.kind == kind)
			return chart;
	}
	return {kind, -1, DISP_NUMBER};
}

int32 column_count(const ChartKind& chart, const myLogfile& log)
{
	switch (chart.kind) {
		case KIND_ENDLESS_DAY:
			return DayColumnCount(log);
		case KIND_ENDLESS_WEEK:
			return WeekColumnCount(log);
		default:
			return chart.columns;
	}
}

bool is_timeline(int32 kind)
{
	return kind == KIND_ENDLESS_DAY || kind == KIND_ENDLESS_WEEK;
}

} // namespace

// --- BalkenWin -------------------------------------------------------------

BalkenWin::BalkenWin(BRect frame, const char* title, const myLogfile* log, int32 windowKind)
	: BWindow(frame, title, B_TITLED_WINDOW, 0, B_CURRENT_WORKSPACE),
	  kind(windowKind)
{
	const ChartKind chart = chart_kind(kind);
	balkenanzahl = column_count(chart, *log);

	BRect bounds = frame;
	bounds.OffsetTo(B_ORIGIN);
	menuBar = new KobboMenuBar(bounds, nullptr);
	AddChild(menuBar);

	// From the menu bar's bottom edge down to the horizontal scroll bar.
	const BRect chartFrame(0, menuBar->Frame().bottom, bounds.right,
		bounds.bottom - B_H_SCROLL_BAR_HEIGHT);
	chartView = new StatistikView(chartFrame, title, balkenanzahl, 1, B_FOLLOW_ALL);
	chartView->SetTextDisp(chart.displayMode);
	// Adding the scroll view attaches the chart, which creates its bars.
	AddChild(new BScrollView("scr", chartView, B_FOLLOW_ALL, 0, true, false, B_NO_BORDER));
	if (is_timeline(kind))
		chartView->SetTextRotation(90.0f);
}

BalkenWin::~BalkenWin() = default;

bool BalkenWin::QuitRequested()
{
	PostWindowClosed(kind, Frame());
	return true;
}

void BalkenWin::ShowColumns(const ChartColumns& columns)
{
	const size_t count = static_cast<size_t>(chartView->Elements());
	if (count == 0 || columns.values.size() < count)
		return;
	const std::vector<const char*> captions = columns.CaptionTexts();
	chartView->SetWerte(columns.values.data(),
		columns.divisors.size() >= count ? columns.divisors.data() : nullptr,
		captions.size() >= count ? captions.data() : nullptr);
}

// --- The charts ------------------------------------------------------------

StdDayWin::StdDayWin(BRect frame, const myLogfile* log)
	: BalkenWin(frame, "minutes per hour (1 day)", log, KIND_MINUTES_DAY)
{
	printf("Start DayWin \n");
	ShowColumns(HourProfile(*log));
	printf("End DayWin \n");
}

StdDayWin::~StdDayWin() = default;

StdWoWin::StdWoWin(BRect frame, const myLogfile* log)
	: BalkenWin(frame, "hours per day (1 week)", log, KIND_HOURS_WEEK)
{
	printf("Start WoWin \n");
	ShowColumns(WeekdayProfile(*log));
}

StdWoWin::~StdWoWin() = default;

StdMoWin::StdMoWin(BRect frame, const myLogfile* log)
	: BalkenWin(frame, "hours per day (1 year)", log, KIND_HOURS_YEAR)
{
	printf("Start MoWin \n");
	ShowColumns(MonthProfile(*log));
}

StdMoWin::~StdMoWin() = default;

AvRunWin::AvRunWin(BRect frame, const myLogfile* log)
	: BalkenWin(frame, "average runtime", log, KIND_AVERAGE_RUNTIME)
{
	printf("Start AvRunWin \n");
	ShowColumns(RunLengths(*log));
}

AvRunWin::~AvRunWin() = default;

StdDownWin::StdDownWin(BRect frame, const myLogfile* log)
	: BalkenWin(frame, "shutdown reasons", log, KIND_SHUTDOWN_REASONS)
{
	ShowColumns(ShutdownReasons(*log));
}

StdDownWin::~StdDownWin() = default;

EndlDayWin::EndlDayWin(BRect frame, const myLogfile* log)
	: BalkenWin(frame, "endless day", log, KIND_ENDLESS_DAY)
{
	printf("Start EndlDayWin balkenanzahl:%d\n", static_cast<int>(Balkenanzahl()));
	if (Balkenanzahl() > 0)
		ShowColumns(DayTimeline(*log, Balkenanzahl()));
}

EndlDayWin::~EndlDayWin() = default;

EndlWeekWin::EndlWeekWin(BRect frame, const myLogfile* log)
	: BalkenWin(frame, "endless week", log, KIND_ENDLESS_WEEK)
{
	printf("Start EndlWeekWin \n");
	if (Balkenanzahl() > 0)
		ShowColumns(WeekTimeline(*log, Balkenanzahl()));
}

EndlWeekWin::~EndlWeekWin() = default;
