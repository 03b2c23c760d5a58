// What one of the viewer's windows shows, read back from its views.
#pragma once

#include <SupportDefs.h>
#include <string>
#include <vector>

// One column of a chart: what its bar holds and what its label says.
struct ColumnReading {
	std::string caption;
	int32 value = 0;
	int32 divisor = 1;
	// The number the bar's height and label stand for: value / divisor.
	int32 quantity = 0;
	std::string label;
};

struct WindowReading {
	int32 slot = 0;
	int32 kind = 0;
	std::string title;
	// A chart's columns, left to right; empty for the log window and for a
	// chart without bars.
	std::vector<ColumnReading> columns;
	// The log window's lines, oldest first.
	std::vector<std::string> lines;
	bool isChart = true;
};
