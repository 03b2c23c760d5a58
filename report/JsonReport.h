// The report as one JSON document, for scripts; its schema is
// resources/uptraq-report.schema.json.
#pragma once

#include <string>
#include <vector>

#include "LogRuns.h"
#include "UptimeSummary.h"
#include "WindowReading.h"

// {"summary": {...}, "charts": [{"title", "unit", "display", "columns":
// [{"caption", "value", "divisor", "quantity", "label"[, "date"]}]}]}, and
// with withList "runs": [{"start", "end", "duration_seconds", "end_kind"}].
// Times are ISO 8601 local times with their offset; a time that does not
// exist (no crash, no running run, a running run's end) is null.
std::string JsonReport(const UptimeSummary& summary, const std::vector<WindowReading>& windows,
	bool withList, const std::vector<LogRun>& runs);
