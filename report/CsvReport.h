// The report as CSV, for scripts.
#pragma once

#include <string>
#include <vector>

#include "ChartModel.h"

class ReportStream;
struct RunList;

// A header row, "chart,column,caption,date,value,divisor,quantity,label,
// start,end,duration_seconds,end_kind", then one row per chart column (the
// first eight fields; date only for timelines) and one row per run (chart
// "runs", column the run's number, then start and end as ISO 8601 local
// times, end empty while running, duration and end kind). Fields are quoted
// as CSV requires.
// With runs null, no run rows.
void CsvReport(const std::vector<WindowReading>& windows, const RunList* runs, ReportStream& out);

// One CSV field: quoted when it holds a comma, a quote or a line break, with
// quotes doubled.
std::string CsvField(const std::string& field);
