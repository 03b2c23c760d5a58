// The log's totals in the Prometheus text exposition format, as
// node_exporter's textfile collector reads them: HELP and TYPE lines, names
// with their unit, no timestamps.
#pragma once

#include <string>

#include "SupportDefs.h"
#include "WindowReading.h"

class myLogfile;

struct LogTotals {
	int64 boots = 0;
	int64 crashes = 0;
	int64 shutdowns = 0;
	// Seconds run, summed over the entries that lasted longer than 0 seconds,
	// the running entry up to now included.
	int64 runSeconds = 0;
	// How long the running entry has lasted; 0 when none is running.
	int64 runningSeconds = 0;
	bool hasFirstRecord = false;
	int64 firstRecordTime = 0;
};

// Boots, run seconds, the running entry and the first record come from the
// log's entries; crashes and clean shutdowns are the counts the "shutdown
// reasons" chart shows.
LogTotals TotalsOf(const myLogfile& log, const WindowReading& shutdownReasons);

std::string MetricsReport(const LogTotals& totals);
