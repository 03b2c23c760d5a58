#include "Metrics.h"

#include <File.h>
#include <algorithm>
#include <cstdio>
#include <ctime>

#include "EntryKind.h"
#include "UptimeSummary.h"
#include "myLogfile.h"

namespace {

// A window of recent time the figures are given for, ending at the present.
struct RecentWindow {
	const char* name;
	int64 seconds;
	bool withUptime;
};

const RecentWindow kWindows[] = {
	{"1h", 3600, false},
	{"24h", 86400, true},
	{"7d", 7 * 86400, true},
	{"30d", 30 * 86400, true},
};

std::optional<int64> modification_time(const char* path)
{
	BFile file;
	time_t modified = 0;
	if (path == nullptr || file.SetTo(path, B_READ_ONLY) != B_OK
		|| file.GetModificationTime(&modified) != B_OK)
		return std::nullopt;
	return static_cast<int64>(modified);
}

int64 round_down(int64 value, int64 step)
{
	const int64 rest = value % step;
	return value - (rest < 0 ? rest + step : rest);
}

// The time of the log's last record: the running entry's start, or the
// last entry's end record.
std::optional<int64> last_record_time(const myLogfile& log)
{
	const int32 last = log.Entries() - 1;
	if (last < 0)
		return std::nullopt;
	int64 duration = 0;
	const int64 start = log.GetTimestamp(last, &duration);
	return log.IsRunning(last) ? start : start + duration;
}

// Where the windows end: the present rounded down to the heartbeat step,
// so that the figures move in those steps, but never before a record the
// log already holds, so that a crash or boot counts as soon as it is there.
int64 windows_end(const myLogfile& log, int64 present)
{
	int64 end = round_down(present, kHeartbeatStep);
	if (std::optional<int64> last = last_record_time(log); last && *last > end)
		end = std::min(*last, present);
	return end;
}

WindowMetrics window_of(const myLogfile& log, const RecentWindow& recent, int64 end)
{
	const UptimeSummary summary = SummarizeLog(log, end - recent.seconds, end);
	WindowMetrics window;
	window.name = recent.name;
	window.seconds = recent.seconds;
	window.crashes = summary.crashes;
	window.shutdowns = summary.shutdowns;
	window.withUptime = recent.withUptime;
	window.uptimeSeconds = summary.uptimeSeconds;
	// A machine recorded for less than the window is measured over the
	// time it was recorded, not blamed for the time before.
	if (log.Entries() > 0) {
		const int64 recorded = end - std::max(end - recent.seconds, summary.firstRecord);
		if (recorded > 0)
			window.uptimeRatio =
				static_cast<double>(summary.uptimeSeconds) / static_cast<double>(recorded);
	}
	return window;
}

std::string number_text(double value)
{
	char text[32];
	snprintf(text, sizeof text, "%.9g", value);
	return text;
}

void append_family(std::string* out, const char* name, const char* type, const char* help)
{
	*out += std::string("# HELP ") + name + " " + help + "\n";
	*out += std::string("# TYPE ") + name + " " + type + "\n";
}

void append_metric(std::string* out, const char* name, const char* type, const char* help,
	std::optional<int64> value)
{
	append_family(out, name, type, help);
	if (value)
		*out += std::string(name) + " " + std::to_string(*value) + "\n";
}

// One family with a sample per window, labelled with the window's name;
// value answers a window's sample text, or none.
template <typename Value>
void append_windows(std::string* out, const LogMetrics& metrics, const char* name,
	const char* help, bool uptimeOnly, Value value)
{
	append_family(out, name, "gauge", help);
	for (const WindowMetrics& window : metrics.windows) {
		if (uptimeOnly && !window.withUptime)
			continue;
		if (std::optional<std::string> text = value(window))
			*out += std::string(name) + "{window=\"" + window.name + "\"} " + *text + "\n";
	}
}

// The figures of the boot facts, where the log has any.
void add_facts(const myLogfile& log, const UptimeSummary& summary, LogMetrics* metrics)
{
	if (!summary.hasFacts)
		return;
	metrics->asleepSeconds = summary.asleepSeconds;
	if (!summary.running)
		return;
	const BootFacts* facts = log.Facts().Of(log.Entries() - 1);
	if (facts != nullptr && (!facts->kernel.empty() || !facts->bootId.empty()))
		metrics->bootInfo = LogMetrics::BootInfo{facts->kernel, facts->bootId};
}

} // namespace

std::string LabelValue(const std::string& text)
{
	std::string escaped;
	for (char c : text) {
		if (c == '\\' || c == '"')
			escaped += '\\';
		if (c == '\n')
			escaped += "\\n";
		else
			escaped += c;
	}
	return escaped;
}

LogMetrics MetricsOf(const myLogfile& log, int64 present)
{
	int64 duration = 0;
	const LogHistory history = LogHistory::Of(log, present);
	const UptimeSummary summary = SummarizeLog(history);
	LogMetrics metrics;
	metrics.boots = summary.boots;
	metrics.shutdowns = summary.shutdowns;
	metrics.crashes = summary.crashes;
	metrics.finishedRunSeconds = summary.finishedRunSeconds;
	const int32 entries = log.Entries();
	if (summary.running) {
		metrics.bootTimestamp = summary.runningStart;
		metrics.previousBootCrashed = entries >= 2 && KindOf(history, entries - 2) == EntryKind::Crash;
		if (*metrics.previousBootCrashed) {
			const int64 crashStart = log.GetTimestamp(entries - 2, &duration);
			metrics.crashKnownTimestamp = std::max(summary.runningStart, crashStart + duration);
		}
	}
	if (summary.crashes > 0)
		metrics.lastCrashTimestamp = summary.lastCrash;
	if (log.Count() > 0)
		metrics.firstRecordTimestamp = summary.firstRecord;
	if (std::optional<int64> modified = modification_time(log.FilePath()))
		metrics.heartbeatTimestamp = round_down(*modified, kHeartbeatStep);
	const int64 end = windows_end(log, present);
	for (const RecentWindow& recent : kWindows)
		metrics.windows.push_back(window_of(log, recent, end));
	add_facts(log, summary, &metrics);
	return metrics;
}

LogMetrics MetricsOf(const myLogfile& log)
{
	return MetricsOf(log, time(nullptr));
}

std::string MetricsText(const LogMetrics& metrics)
{
	std::string out;
	append_metric(&out, "uptraq_boots_total", "counter",
		"Boots in the uptime log, the running one included. Log contents: jumps on import and "
		"restore; alert on uptraq_recent_* instead.",
		metrics.boots);
	append_metric(&out, "uptraq_shutdowns_total", "counter",
		"Boots in the log that ended with a clean shutdown. Log contents: jumps on import and "
		"restore, and drops when a restarted recorder continues its boot.",
		metrics.shutdowns);
	append_metric(&out, "uptraq_crashes_total", "counter",
		"Boots in the log that ended without a shutdown record (power failure, crash, recorder "
		"killed). Log contents: jumps on import and restore.",
		metrics.crashes);
	append_metric(&out, "uptraq_finished_run_seconds_total", "counter",
		"Seconds run by the boots in the log that have ended. Log contents: jumps on import and "
		"restore.",
		metrics.finishedRunSeconds);
	append_metric(&out, "uptraq_boot_timestamp_seconds", "gauge",
		"Start of the running boot, in seconds since 1970 by the machine's clock; no sample when "
		"the last boot has ended.",
		metrics.bootTimestamp);
	append_metric(&out, "uptraq_previous_boot_crashed", "gauge",
		"1 when the boot before the running one ended in a crash, which became known at "
		"uptraq_boot_timestamp_seconds; no sample when no boot runs.",
		metrics.previousBootCrashed ? std::optional<int64>(*metrics.previousBootCrashed ? 1 : 0)
									: std::nullopt);
	append_metric(&out, "uptraq_crash_known_timestamp_seconds", "gauge",
		"When the crash that ended the previous boot became known, at the earliest: the running "
		"boot's start, or the crash's own time if later; no sample unless "
		"uptraq_previous_boot_crashed is 1.",
		metrics.crashKnownTimestamp);
	append_metric(&out, "uptraq_last_crash_timestamp_seconds", "gauge",
		"Time of the last crash (the last heartbeat before it), in seconds since 1970.",
		metrics.lastCrashTimestamp);
	append_metric(&out, "uptraq_first_record_timestamp_seconds", "gauge",
		"Time of the log's first record, in seconds since 1970.", metrics.firstRecordTimestamp);
	append_metric(&out, "uptraq_heartbeat_timestamp_seconds", "gauge",
		"The log's last modification (the recorder's last heartbeat), rounded down to 5 "
		"minutes, in seconds since 1970.",
		metrics.heartbeatTimestamp);
	append_windows(&out, metrics, "uptraq_recent_crashes",
		"Runs that ended in a crash within the window, by the log's times, up to the present "
		"in 5-minute steps.",
		false, [](const WindowMetrics& w) { return std::optional(std::to_string(w.crashes)); });
	append_windows(&out, metrics, "uptraq_recent_shutdowns",
		"Runs that ended with a clean shutdown within the window, by the log's times, up to the "
		"present in 5-minute steps.",
		false, [](const WindowMetrics& w) { return std::optional(std::to_string(w.shutdowns)); });
	append_windows(&out, metrics, "uptraq_recent_uptime_seconds",
		"Seconds run within the window, the running run included, up to the present in 5-minute "
		"steps.",
		true,
		[](const WindowMetrics& w) { return std::optional(std::to_string(w.uptimeSeconds)); });
	append_windows(&out, metrics, "uptraq_recent_uptime_ratio",
		"Uptime within the window as a part of the window's time since the log's first record; "
		"no sample before there is any.",
		true, [](const WindowMetrics& w) {
			return w.uptimeRatio ? std::optional(number_text(*w.uptimeRatio)) : std::nullopt;
		});
	if (metrics.asleepSeconds)
		append_metric(&out, "uptraq_asleep_seconds_total", "counter",
			"Seconds the boots in the log spent asleep (suspended), the running one up to now, "
			"from the boot facts beside the log. Log contents: jumps on import and restore.",
			metrics.asleepSeconds);
	if (metrics.bootInfo) {
		append_family(&out, "uptraq_boot_info", "gauge",
			"The running boot's kernel release and boot id, as labels; empty where not known.");
		out += "uptraq_boot_info{kernel=\"" + LabelValue(metrics.bootInfo->kernel) + "\",boot_id=\""
			+ LabelValue(metrics.bootInfo->bootId) + "\"} 1\n";
	}
	append_family(&out, "uptraq_build_info", "gauge", "The version of uptraq-metrics, as a label.");
	out += "uptraq_build_info{version=\"" UPTRAQ_VERSION "\"} 1\n";
	return out;
}
