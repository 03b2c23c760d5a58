// The log's figures in the Prometheus text exposition format, as
// node_exporter's textfile collector reads them: HELP and TYPE lines, names
// with their unit, no timestamps.
//
// Two kinds of figures: the log's contents as a whole (the *_total
// counters, which jump when old boots are imported or an older log is
// restored), and the figures of the last hour, day, week and month by the
// log's own times, which alerts and dashboards use. The windows end at the
// present given, rounded down to kHeartbeatStep, so the published file
// changes at most at each change of the log and every 5 minutes.
#pragma once

#include <SupportDefs.h>
#include <optional>
#include <string>
#include <vector>

#include "Heartbeat.h"

class myLogfile;

// The heartbeat figure is the log's modification time rounded down to this
// many seconds, so that the published file changes at every fifth heartbeat
// rather than at each one. The windows' present moves by the same steps.
const int64 kHeartbeatStep = 5 * kHeartbeatSeconds;

// The figures of one window, the span of its length that ends at the
// present.
struct WindowMetrics {
	// The window's label value: "1h", "24h", "7d", "30d".
	std::string name;
	int64 seconds = 0;
	// Runs that ended within the window, by their end record's time.
	int64 crashes = 0;
	int64 shutdowns = 0;
	// Whether the uptime figures are published for this window.
	bool withUptime = false;
	// Seconds run within the window, the running run up to the present.
	int64 uptimeSeconds = 0;
	// The uptime's part of the window's span since the log's first record;
	// none when that span is empty.
	std::optional<double> uptimeRatio;
};

struct LogMetrics {
	int64 boots = 0;
	int64 shutdowns = 0;
	int64 crashes = 0;
	// Seconds run by the boots that have ended.
	int64 finishedRunSeconds = 0;
	// The running boot's start; none when the last boot has ended. The
	// running boot's start is also when a crash before it became known.
	std::optional<int64> bootTimestamp;
	// Whether the boot before the running one ended in a crash; none when
	// no boot runs.
	std::optional<bool> previousBootCrashed;
	// When that crash became known, at the earliest: the running boot's
	// start, or the crash's own time where the log has it later (a recorder
	// that started long after its boot); none unless previousBootCrashed.
	std::optional<int64> crashKnownTimestamp;
	std::optional<int64> lastCrashTimestamp;
	std::optional<int64> firstRecordTimestamp;
	// The log's last modification, rounded down to kHeartbeatStep; none
	// when there is no log file.
	std::optional<int64> heartbeatTimestamp;
	// The windows, shortest first.
	std::vector<WindowMetrics> windows;

	// With the boot facts beside the log: the seconds asleep within the
	// log's runs, the running one up to the present; none without facts.
	std::optional<int64> asleepSeconds;
	// The running boot's kernel release and boot id (empty where not known);
	// present when its facts hold either.
	struct BootInfo {
		std::string kernel;
		std::string bootId;
	};
	std::optional<BootInfo> bootInfo;
};

// text as a label value of the text format: backslash, double quote and
// line feed escaped.
std::string LabelValue(const std::string& text);

// The figures of a loaded log at the present given (seconds since 1970, no
// later than the real clock: a running entry lasts until the clock's now),
// and the modification time of its file.
LogMetrics MetricsOf(const myLogfile& log, int64 present);
// The same at the clock's present.
LogMetrics MetricsOf(const myLogfile& log);

// Each family with its HELP and TYPE lines; a timestamp the log does not
// have is declared without a sample.
std::string MetricsText(const LogMetrics& metrics);
