// The summary window: the log's figures as a whole (UptimeSummary.h) as a
// table of two columns, label and value, under the menu bar. Built once, from
// the log loaded at start-up; window kind 10.
#pragma once

#include <Window.h>
#include <string>
#include <vector>

#include "UptimeSummary.h"

class myLogfile;

struct SummaryRow {
	std::string label;
	std::string value;
};

// The figures in the window's order. Times are local; durations read
// "1:02:03", with the days in front from one day on ("3d 1:02:03").
std::vector<SummaryRow> SummaryRows(const UptimeSummary& summary);

// The rows as the table's lines: labels left-aligned, values right-aligned,
// each column as wide as its longest text.
std::vector<std::string> SummaryLines(const std::vector<SummaryRow>& rows);

// The window's lines for log (none loaded: the figures of an empty log).
std::vector<std::string> SummaryText(const myLogfile* log);

class SummaryWin : public BWindow {
public:
	SummaryWin(BRect frame, myLogfile* log);
	~SummaryWin() override;

	// Tells the application the window closes, and where it stood.
	bool QuitRequested() override;
};
