// The slot table: one row per window of the viewer, in slot order, made from
// the window list (WindowList.h) with what needs no window: the chart's
// columns and how to compute them, and what the window is to the report and
// the menu. The viewer adds the builders of its windows to the same list.
#pragma once

#include <SupportDefs.h>
#include <string>

#include "ChartValues.h"
#include "WindowList.h"

class LogHistory;
struct WindowReading;

#define UPTRAQ_COUNT_SLOT(...) +1
inline constexpr int32 kWindowSlotCount = 0 UPTRAQ_WINDOW_LIST(UPTRAQ_COUNT_SLOT);
#undef UPTRAQ_COUNT_SLOT

// Window kinds, each naming one window of the viewer.
#define UPTRAQ_KIND(kind, number, ...) kind = number,
enum : int32 {
	UPTRAQ_WINDOW_LIST(UPTRAQ_KIND) KIND_NONE = 6,
};
#undef UPTRAQ_KIND

// What a window shows, which decides the report's formats it appears in.
enum class SlotRole {
	Chart,           // a profile or a count
	ShutdownReasons, // the chart of crashes and clean shutdowns
	Timeline,        // one column per calendar period since the first start
	List,            // the log's lines, one per entry
	Summary,         // the log's figures as a whole
};

// What a chart's quantities count.
enum class ChartUnit {
	None,          // no chart
	SecondsPerDay, // the seconds run on a day of the column, on average
	Seconds,       // the seconds run within the column's period
	Runs,          // runs
};

// "seconds per day", "seconds", "runs"; empty for None.
const char* UnitName(ChartUnit unit);
// The unit named name; false for no unit's name.
bool UnitOfName(const std::string& name, ChartUnit* unit);
// Whether the chart spreads the time run over its columns, so that counting
// sleep as off (AwakeHistory.h) changes it; the charts of runs count them.
inline bool SpreadsTime(ChartUnit unit)
{
	return unit == ChartUnit::SecondsPerDay || unit == ChartUnit::Seconds;
}

inline bool IsChart(SlotRole role)
{
	return role == SlotRole::Chart || role == SlotRole::ShutdownReasons
		|| role == SlotRole::Timeline;
}

struct ChartSlot {
	int32 kind;
	const char* title;
	// Charts: the column count and display mode of the chart; a timeline
	// counts its columns from the log instead. columns is 0 for every other
	// window.
	int32 columns;
	int32 displayMode;
	int32 (*countColumns)(const LogHistory& log);
	// Charts: the columns, for a column count as above; null for the other
	// windows. A chart (not a timeline) that counts its columns from the
	// log has as many as this gives, and this takes no count.
	ChartColumns (*compute)(const LogHistory& log, int32 columns);
	SlotRole role;
	// What a chart's quantities count; None for the other windows.
	ChartUnit unit;
	// Charts: the words of column i of a reading of the chart (ColumnTips.h).
	std::string (*tip)(const WindowReading& chart, size_t i);
	// Its place in the "Window" menu, ascending; a separator stands between
	// places of different tens.
	int32 menuPlace;

	bool IsChart() const { return ::IsChart(role); }
	// The chart's column count for log: -1 for a timeline of a log without
	// a first start.
	int32 ColumnCount(const LogHistory& log) const
	{
		return countColumns != nullptr ? countColumns(log) : columns;
	}
};

extern const ChartSlot kChartSlots[kWindowSlotCount];

// The charts' compute functions in one shape: a profile's column count is
// fixed.
template<ChartColumns (*Profile)(const LogHistory&)>
ChartColumns profile(const LogHistory& log, int32)
{
	return Profile(log);
}

// A line of the window list (WindowList.h) as a ChartSlot's initializer.
#define UPTRAQ_CHART_SLOT(kind, number, message, code, window, title, menuLabel, shortcut, frame,  \
	columns, display, count, compute, role, unit, tip, menuPlace)                                  \
	{                                                                                              \
		kind, title, columns, display, count, compute, SlotRole::role, ChartUnit::unit, tip,       \
			menuPlace                                                                              \
	}

// The slot of a window kind; -1 for none.
int32 SlotOfKind(int32 kind);
// The row of a window kind; null for none.
const ChartSlot* ChartSlotOfKind(int32 kind);
