// The summary window's text: the log's figures as a whole (UptimeSummary.h)
// as a table of two columns, label and value.
#pragma once

#include <string>
#include <vector>

struct UptimeSummary;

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
