// The slot table: one row per window of the viewer, in slot order, made from
// the window list (WindowList.h) with what needs no window: the chart's
// descriptor (ChartDescriptors.h), and what the window is to the report and
// the menu. The viewer adds the builders of its windows to the same list.
#pragma once

#include <SupportDefs.h>
#include <string>

#include "ChartDescriptors.h"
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

inline bool IsChart(SlotRole role)
{
	return role == SlotRole::Chart || role == SlotRole::ShutdownReasons
		|| role == SlotRole::Timeline;
}

struct ChartSlot {
	int32 kind;
	const char* title;
	SlotRole role;
	// A chart's descriptor; null for every other window.
	const ChartDescriptor* chart;
	// Its place in the "Window" menu, ascending; a separator stands between
	// places of different tens.
	int32 menuPlace;

	bool IsChart() const { return ::IsChart(role); }
	// What a chart's quantities count; None for the other windows.
	ChartUnit Unit() const { return chart != nullptr ? chart->unit : ChartUnit::None; }
	// The chart's column count for log: -1 for a timeline of a log without
	// a first start; 0 for the other windows.
	int32 ColumnCount(const LogHistory& log) const
	{
		return chart != nullptr ? chart->ColumnCount(log) : 0;
	}
};

extern const ChartSlot kChartSlots[kWindowSlotCount];

// A line of the window list (WindowList.h) as a ChartSlot's initializer.
#define UPTRAQ_CHART_SLOT(kind, number, message, code, window, title, menuLabel, shortcut, frame,  \
	role, chart, menuPlace)                                                                        \
	{                                                                                              \
		kind, title, SlotRole::role, chart, menuPlace                                              \
	}

// The slot of a window kind; -1 for none.
int32 SlotOfKind(int32 kind);
// The row of a window kind; null for none.
const ChartSlot* ChartSlotOfKind(int32 kind);
