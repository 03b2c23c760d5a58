// The report as one JSON document, for scripts; its schema is
// resources/uptraq-report.schema.json.
#pragma once

#include <string>
#include <vector>

#include "ChartModel.h"
#include "UptimeSummary.h"

#include <nlohmann/json.hpp>

class ReportStream;
struct RunList;

// {"summary": {...}, "charts": [{"title", "unit", "display", "columns":
// [{"caption", "value", "divisor", "quantity", "label"[, "date"]}]}]}, and
// with runs (not null) "runs": [{"start", "end", "duration_seconds", "end_kind"}].
// Times are ISO 8601 local times with their offset; a time that does not
// exist (no crash, no running run, a running run's end) is null.
// The members of sections ("kernels": their table, KernelReport.h; "top";
// "at") follow the charts; the runs, in runs' order, come last.
void JsonReport(const UptimeSummary& summary, const std::vector<WindowReading>& windows,
	const RunList* runs, ReportStream& out,
	const nlohmann::ordered_json& sections = nlohmann::ordered_json::object());
