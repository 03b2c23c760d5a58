// What one of the viewer's windows shows, read back from its views.
#pragma once

#include <SupportDefs.h>
#include <string>
#include <vector>

// What a window is to the report, which decides the formats it appears in.
enum class WindowRole {
	Chart,            // a profile or a count
	ShutdownReasons,  // the chart of crashes and clean shutdowns
	Timeline,         // one column per calendar period since the first start
	List,             // the log window's lines
	Other,            // none of these: shown in pictures only
};

inline bool IsChart(WindowRole role)
{
	return role == WindowRole::Chart || role == WindowRole::ShutdownReasons
		|| role == WindowRole::Timeline;
}

// One column of a chart: what its bar holds and what its label says.
struct ColumnReading {
	std::string caption;
	int32 value = 0;
	int32 divisor = 1;
	// The number the bar's height and label stand for: value / divisor.
	int32 quantity = 0;
	std::string label;
	// A timeline column's first day, "YYYY-MM-DD" (a month: "YYYY-MM");
	// empty for other charts.
	std::string date;
};

struct WindowReading {
	int32 slot = 0;
	int32 kind = 0;
	WindowRole role = WindowRole::Chart;
	std::string title;
	// What a chart's quantities count: "seconds per day", "seconds" or
	// "runs"; and how its labels show them (DISP_... of the chart view).
	std::string unit;
	int32 displayMode = 0;
	// A chart's columns, left to right; empty for the log window and for a
	// chart without bars.
	std::vector<ColumnReading> columns;
	// The log window's lines, oldest first.
	std::vector<std::string> lines;
};
