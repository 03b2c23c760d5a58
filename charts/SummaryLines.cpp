/*
 * Builds the summary table in two steps: SummaryRows turns the figures into texts, and
 * SummaryLines pads them into lines of equal length. The rows from AppendFactsRows join before the
 * padding, so they count towards the column widths too.
 */
#include "SummaryLines.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "DateText.h"
#include "FigureText.h"
#include "SummaryFactsRows.h"
#include "UptimeSummary.h"

namespace {

std::string count_text(int64 count)
{
	return std::to_string(count);
}

// "-" for a time the log does not have.
std::string time_text(int64 when, bool known)
{
	// An empty text from LocalDateTimeText also ends as "-", so the value is never blank.
	const std::string text = known ? LocalDateTimeText(when) : std::string();
	return text.empty() ? "-" : text;
}

} // namespace

std::vector<SummaryRow> SummaryRows(const UptimeSummary& s)
{
	std::vector<SummaryRow> rows = {
		{"first record", time_text(s.firstRecord, s.boots > 0)},
		{"time covered", DurationText(s.spanSeconds)},
		{"startups", count_text(s.boots)},
		{"clean shutdowns", count_text(s.shutdowns)},
		{"crashes", count_text(s.crashes)},
		{"uptime", DurationText(s.uptimeSeconds)},
		{"downtime", DurationText(s.downtimeSeconds)},
		{"uptime share", PercentText(s.uptimePercent)},
		{"downtime share", PercentText(s.downtimePercent)},
		{"average run", DurationText(s.averageRunSeconds)},
		{"longest run", DurationText(s.longestRunSeconds)},
		{"shortest run", DurationText(s.shortestRunSeconds)},
		{"average downtime", DurationText(s.averageDowntimeSeconds)},
		{"longest downtime", DurationText(s.longestDowntimeSeconds)},
		{"shortest downtime", DurationText(s.shortestDowntimeSeconds)},
		{"running since", time_text(s.runningStart, s.running)},
		{"current run", s.running ? DurationText(s.runningSeconds) : "-"},
	};
	AppendFactsRows(s, &rows);
	return rows;
}

std::vector<std::string> SummaryLines(const std::vector<SummaryRow>& rows)
{
	// Both widths must be final before the first line is built: as maxima they keep the
	// subtractions below from wrapping under zero.
	size_t labelWidth = 0;
	size_t valueWidth = 0;
	for (const SummaryRow& row : rows) {
		labelWidth = std::max(labelWidth, row.label.size());
		valueWidth = std::max(valueWidth, row.value.size());
	}
	std::vector<std::string> lines;
	for (const SummaryRow& row : rows) {
		// Two spaces part the columns: with a longest label of 17 characters, "uptime" is followed
		// by 17 - 6 + 2 = 13, then by the value's own padding.
		lines.push_back(row.label + std::string(labelWidth - row.label.size() + 2, ' ')
			+ std::string(valueWidth - row.value.size(), ' ') + row.value);
	}
	return lines;
}
