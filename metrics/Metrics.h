// The log's figures in the Prometheus text exposition format, as
// node_exporter's textfile collector reads them: HELP and TYPE lines, names
// with their unit, no timestamps. Nothing in the text depends on the present
// moment, so the file need not change while the machine just runs: the
// current run is time() - uptraq_boot_timestamp_seconds.
#pragma once

#include <SupportDefs.h>
#include <optional>
#include <string>

#include "Heartbeat.h"

class myLogfile;

// The heartbeat figure is the log's modification time rounded down to this
// many seconds, so that the published file changes at every fifth heartbeat
// rather than at each one.
const int64 kHeartbeatStep = 5 * kHeartbeatSeconds;

struct LogMetrics {
	int64 boots = 0;
	int64 shutdowns = 0;
	int64 crashes = 0;
	// Seconds run by the boots that have ended.
	int64 finishedRunSeconds = 0;
	// The running boot's start; none when the last boot has ended.
	std::optional<int64> bootTimestamp;
	std::optional<int64> lastCrashTimestamp;
	std::optional<int64> firstRecordTimestamp;
	// The log's last modification, rounded down to kHeartbeatStep; none
	// when there is no log file.
	std::optional<int64> heartbeatTimestamp;
};

// The figures of a loaded log, from its summary up to the present, and the
// modification time of its file.
LogMetrics MetricsOf(const myLogfile& log);

// Each family with its HELP and TYPE lines; a timestamp the log does not
// have is declared without a sample.
std::string MetricsText(const LogMetrics& metrics);
