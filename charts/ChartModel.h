// The chart model: what every window of the slot table shows, from a log and
// its present, without a window. The viewer's windows show it, and the report
// writes it in its formats.
#pragma once

#include <SupportDefs.h>
#include <string>
#include <vector>

#include "ChartSlots.h"
#include "ChartValues.h"

class LogHistory;

using WindowRole = SlotRole;

// One column of a chart as the chart view shows it: its bar's value and
// divisor, and the label under it.
struct ColumnReading {
	std::string caption;
	int32 value = 0;
	int32 divisor = 1;
	// The number the bar's height and label stand for: value / divisor.
	int32 quantity = 0;
	std::string label;
	// A timeline column's first day (a month's: day 0); none (year 0) for
	// other charts. IsoDateOfDay writes it.
	ColumnDay day;
	// A column of the crashes per kernel: its boots and the start of the
	// first and the last (value counts its crashes); 0 for other charts.
	int64 boots = 0;
	int64 firstBoot = 0;
	int64 lastBoot = 0;
};

// One window of the slot table: its row's texts and, for a chart, its
// columns left to right (none for a timeline of a log without a first start).
struct WindowReading {
	int32 slot = 0;
	int32 kind = 0;
	WindowRole role = WindowRole::Chart;
	std::string title;
	// See ChartDescriptor::unit; how the labels show the quantities (DISP_...).
	ChartUnit unit = ChartUnit::None;
	int32 displayMode = 0;
	std::vector<ColumnReading> columns;
};

// What a slot's window shows, computed: a chart's columns, the summary's
// lines; nothing for the log window, whose lines are made as they are shown
// (LogLines.h).
struct SlotContent {
	ChartColumns columns;
	std::vector<std::string> lines;
};
SlotContent ComputeSlot(const ChartSlot& slot, const LogHistory& log);
// Whether slot's chart is made of the boot facts (the crashes per kernel:
// each boot's kernel release), not only of the log.
bool ReadsBootFacts(const ChartSlot& slot);

// The reading of the chart in slot from its computed columns, as the chart
// view shows them.
WindowReading ReadChart(int32 slot, const ChartColumns& columns);
// The reading of slot for log: a chart's computed columns, or the row's texts
// alone for the other windows.
WindowReading ReadSlot(int32 slot, const LogHistory& log);
