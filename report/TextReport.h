// The report as text, for people.
#pragma once

#include <string>
#include <vector>

#include "ChartModel.h"
#include "UptimeSummary.h"

class ReportStream;
struct RunList;

struct SummaryFigure {
	std::string name;
	std::string value;
};

// The summary's figures as SummaryText shows them, for every format that
// shows them to people.
std::vector<SummaryFigure> SummaryFigures(const UptimeSummary& summary);

// The summary under the title "summary", one figure or group a line:
//   span        2000-01-01 01:00:00 to 2000-01-10 12:00:00 (9d 11:00:00)
//   boots       4 (2 shutdowns, 1 crash)
//   uptime      1d 03:25:00 (15.13 %)
// and the downtime, the runs, the downtimes, the running run and the last
// crash; durations as DurationText, times local.
std::string SummaryText(const UptimeSummary& summary);

// Each chart's title, then its columns, caption, label and unit:
//   MO  10:25 h:mm per day (37521 s)
//   <1m  3 runs
// a chart of more than seven columns (not a timeline) in two halves side by
// side. With list, the log window's title at its slot and under it the lines
// of list's entries (LogLines.h) in its order. Sections are separated by an
// empty line.
void TextReport(const std::vector<WindowReading>& windows, const RunList* list, ReportStream& out);

// What a chart's label shows, named: "h:mm per day", "m:ss", "runs".
std::string UnitText(const WindowReading& chart);
