// The charts, one descriptor each: how a chart's columns are counted and
// computed, their fixed captions, the words of a column, what its
// quantities count, how its labels show them and whether it reads the boot
// facts. A line of the window list (WindowList.h) names its chart's
// descriptor; no other code asks which chart it is.
#pragma once

#include <SupportDefs.h>
#include <string>

#include "ChartValues.h"

class LogHistory;
struct WindowReading;

// What a chart's quantities count.
enum class ChartUnit {
	None,          // no chart
	SecondsPerDay, // the seconds run on a day of the column, on average
	Seconds,       // the seconds run within the column's period
	Runs,          // runs
};

// "seconds per day", "seconds", "runs"; empty for None.
const char* UnitName(ChartUnit unit);
// The unit of one: "run" for Runs, else the unit's name.
const char* UnitNameOfOne(ChartUnit unit);
// What follows a quantity of seconds read as a clock: " per day" for
// SecondsPerDay, else nothing.
const char* ClockSuffix(ChartUnit unit);
// The unit named name; false for no unit's name.
bool UnitOfName(const std::string& name, ChartUnit* unit);
// Whether a chart of the unit spreads the time run over its columns, so that
// counting sleep as off (AwakeHistory.h) changes it; the charts of runs
// count them.
bool SpreadsTime(ChartUnit unit);

struct ChartDescriptor {
	ChartUnit unit;
	// How the labels show the quantities (DISP_..., ChartLabels.h).
	int32 displayMode;
	// The column count, or null: the fixed count columns.
	int32 (*countColumns)(const LogHistory& log);
	int32 columns;
	// The columns, for a column count as above, without the fixed captions.
	// A chart (not a timeline) that counts its columns from the log has as
	// many as this gives, and this takes no count.
	ChartColumns (*compute)(const LogHistory& log, int32 columns);
	// One caption a column; null where compute captions them (the timelines'
	// dates, the kernel releases).
	const char* const* captions;
	// The words of column i of a reading of the chart (ColumnTips.h).
	std::string (*tip)(const WindowReading& chart, size_t i);
	// Whether the columns are made of the boot facts too, not only of the
	// log (the crashes per kernel: each boot's kernel release).
	bool readsBootFacts = false;

	bool SpreadsTime() const { return ::SpreadsTime(unit); }
	// The column count for log: -1 for a timeline of a log without a first
	// start.
	int32 ColumnCount(const LogHistory& log) const
	{
		return countColumns != nullptr ? countColumns(log) : columns;
	}
	// The columns for count, captioned.
	ChartColumns Compute(const LogHistory& log, int32 count) const;
};

extern const ChartDescriptor kHoursPerWeekdayChart;
extern const ChartDescriptor kHoursPerMonthChart;
extern const ChartDescriptor kShutdownReasonsChart;
extern const ChartDescriptor kMinutesPerHourChart;
extern const ChartDescriptor kRunLengthsChart;
extern const ChartDescriptor kDayTimelineChart;
extern const ChartDescriptor kWeekTimelineChart;
extern const ChartDescriptor kMonthTimelineChart;
extern const ChartDescriptor kKernelCrashesChart;
