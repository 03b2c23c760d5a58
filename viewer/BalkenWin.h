// The viewer's chart windows and their common frame, BalkenWin: a
// titled window with the menu bar across the top and below it the chart in a
// scroll view with a horizontal scroll bar. Each window shows the chart
// model's columns of its slot (ChartModel.h), computed in its constructor
// against the present, once, or taken computed ahead at start
// (ChartsAhead.h); the application shows it.
#pragma once

#include <Window.h>

#include "ChartModel.h"
#include "LiveWindow.h"

class BScrollView;
class KobboMenuBar;
class StatistikView;
class myLogfile;

// --- BalkenWin -------------------------------------------------------------

class BalkenWin : public BWindow, public LiveWindow {
public:
	~BalkenWin() override;

	// The chart's new columns; a timeline that gained a column gets a new
	// chart, scrolled to where the old one stood.
	void ShowLog(const myLogfile* log, const SlotContent& content) override;

	// Tells the application that the window closes and where it stood.
	bool QuitRequested() override;

	int32 Kind() const { return kind; }
	// The chart's column count; -1 for a timeline of a log without a first start.
	int32 Balkenanzahl() const { return balkenanzahl; }
	KobboMenuBar* MenuBar() const { return menuBar; }
	StatistikView* ChartView() const { return chartView; }

protected:
	// kind: a chart's row of the slot table (WindowSlots.h), which gives the
	// title, the column count and the display mode. log: loaded, not null.
	BalkenWin(BRect frame, const myLogfile* log, int32 kind);

	// The chart's columns for its column count: those computed ahead at
	// start (printing what their computation printed), else computed now.
	ChartColumns Columns(const myLogfile& log) const;
	// Hands the computed columns to the chart.
	void ShowColumns(ChartColumns columns);

private:
	// Puts a chart of count columns under the menu bar, in place of the one
	// there.
	void BuildChart(int32 count);

	int32 kind;
	// The present the window reads the log against, from its construction.
	int64 present;
	int32 balkenanzahl;
	// The columns shown: a tooltip reads them as the chart model does when
	// it is asked for, so that no window keeps a reading of every column.
	ChartColumns shown;
	KobboMenuBar* menuBar;
	StatistikView* chartView = nullptr;
	BScrollView* scroller = nullptr;
};

// --- The charts ------------------------------------------------------------

// A chart's window with nothing of its own: its columns, shown once
// computed. A new chart's line in the window list names ChartWin<its kind>.
template<int32 WindowKind>
class ChartWin : public BalkenWin {
public:
	ChartWin(BRect frame, const myLogfile* log) : BalkenWin(frame, log, WindowKind)
	{
		if (Balkenanzahl() > 0)
			ShowColumns(Columns(*log));
	}
};

// How many runs ended in a crash, how many in a shutdown.
using StdDownWin = ChartWin<KIND_SHUTDOWN_REASONS>;
// The seconds run in every calendar month since the first start.
using EndlMonthWin = ChartWin<KIND_ENDLESS_MONTH>;
// The crashes of every kernel release, in the order each first booted.
using KernelWin = ChartWin<KIND_KERNEL_CRASHES>;

// Minutes run per clock hour on an average day.
class StdDayWin : public BalkenWin {
public:
	StdDayWin(BRect frame, const myLogfile* log);
	~StdDayWin() override;
};

// Hours run per day on an average day of each weekday.
class StdWoWin : public BalkenWin {
public:
	StdWoWin(BRect frame, const myLogfile* log);
	~StdWoWin() override;
};

// Hours run per day on an average day of each month.
class StdMoWin : public BalkenWin {
public:
	StdMoWin(BRect frame, const myLogfile* log);
	~StdMoWin() override;
};

// How many runs lasted how long.
class AvRunWin : public BalkenWin {
public:
	AvRunWin(BRect frame, const myLogfile* log);
	~AvRunWin() override;
};

// The seconds run on every day since the first start.
class EndlDayWin : public BalkenWin {
public:
	EndlDayWin(BRect frame, const myLogfile* log);
	~EndlDayWin() override;
};

// The seconds run in every week since the first start.
class EndlWeekWin : public BalkenWin {
public:
	EndlWeekWin(BRect frame, const myLogfile* log);
	~EndlWeekWin() override;
};
