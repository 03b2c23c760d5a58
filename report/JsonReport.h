// The report as one JSON document, for scripts; its schema is
// resources/uptraq-report.schema.json.
#pragma once

#include <string>
#include <vector>

#include "ChartModel.h"
#include "UptimeSummary.h"

class LogHistory;
class ReportStream;

// {"summary": {...}, "charts": [{"title", "unit", "display", "columns":
// [{"caption", "value", "divisor", "quantity", "label"[, "date"]}]}]}, and
// with runs (not null) "runs": [{"start", "end", "duration_seconds", "end_kind"}].
// Times are ISO 8601 local times with their offset; a time that does not
// exist (no crash, no running run, a running run's end) is null.
// With kernels, "kernels": their table (KernelReport.h) after the charts.
struct KernelRow;
void JsonReport(const UptimeSummary& summary, const std::vector<WindowReading>& windows,
	const LogHistory* runs, ReportStream& out, const std::vector<KernelRow>* kernels = nullptr);
