// The log's figures in the Prometheus text exposition format, as
// node_exporter's textfile collector reads them: HELP and TYPE lines, names
// with their unit, no timestamps.
//
// Two kinds of figures: the log's contents as a whole (the uptraq_log_*
// gauges, which jump up when old boots are imported and down when an older
// log is restored or a damaged one mended), and the figures of the last
// hour, day, week and month by the log's own times, which alerts and
// dashboards use. Damaged entries (myLogfile::IsDamaged) count in none. The windows end at the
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
	// The window's span since the log's first record, and the uptime's part
	// of it; no ratio when that span is empty.
	int64 recordedSeconds = 0;
	std::optional<double> uptimeRatio;
	// Of the uptime, the seconds asleep; none without boot facts.
	std::optional<int64> asleepSeconds;
};

// Boots and crashes within the 30-day window under one kernel release, by
// the boot facts: the boots that started within it, the crashes that ended
// a boot within it.
struct KernelMetrics {
	std::string kernel;
	int64 boots = 0;
	int64 crashes = 0;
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
	// The running boot's kernel release; none where its facts do not say.
	// The boot id stays out: one series per boot would grow without bound.
	std::optional<std::string> bootKernel;
	// By kernel release in the order of the releases' names; empty without
	// facts.
	std::vector<KernelMetrics> kernels;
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
