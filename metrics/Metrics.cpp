/*
 * Turns a loaded log into figures, and the figures into Prometheus text, in two separate steps.
 * MetricsOf sums up the whole log once, then sums up each recent window up to one common end, and
 * last adds what the boot facts tell. MetricsText only formats the result and reads neither log
 * nor clock. A figure that is not known travels as an empty optional from the first step to the
 * second, where it becomes a missing sample rather than a 0.
 */
#include "Metrics.h"

#include <File.h>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>

#include "EntryKind.h"
#include "LogHistory.h"
#include "TimeUnits.h"
#include "UptimeSummary.h"
#include "myLogfile.h"

namespace {

// A window of recent time the figures are given for, ending at the present.
struct RecentWindow {
	const char* name;
	int64 seconds;
	// Copied to WindowMetrics, where it decides whether append_windows() gives the window a sample
	// in the uptime families.
	bool withUptime;
};

// The order matters: the windows are published in it, and kernels_of() takes the 30-day length
// from index 3.
const RecentWindow kWindows[] = {
	{"1h", kSecondsPerHour, false},
	{"24h", kSecondsPerDay, true},
	{"7d", kSecondsPerWeek, true},
	{"30d", 30 * kSecondsPerDay, true},
};

// None for a null path, a file that cannot be opened for reading, or one whose time cannot be had.
std::optional<int64> modification_time(const char* path)
{
	BFile file;
	time_t modified = 0;
	if (path == nullptr || file.SetTo(path, B_READ_ONLY) != B_OK
		|| file.GetModificationTime(&modified) != B_OK)
		return std::nullopt;
	return static_cast<int64>(modified);
}

// Rounds towards the past for negative values too, where % leaves a negative rest: -7 in steps of
// 5 has rest -2, so 3 is taken off, giving -10. The step must be positive.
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
	// A running entry's duration grows with the clock, so adding it would give the present instead
	// of a record's time.
	return log.IsRunning(last) ? start : start + duration;
}

// Where the windows end: the present rounded down to the heartbeat step,
// so that the figures move in those steps, but never before a record the
// log already holds, so that a crash or boot counts as soon as it is there.
int64 windows_end(const myLogfile& log, int64 present)
{
	// With steps of 300, a present of 1000 gives 900. A last record at 950 moves the end to 950;
	// one at 1100, ahead of the present, moves it only to 1000.
	int64 end = round_down(present, kHeartbeatStep);
	if (std::optional<int64> last = last_record_time(log); last && *last > end)
		end = std::min(*last, present);
	return end;
}

// The figures of one window. Fields that do not apply stay empty: asleepSeconds without boot
// facts, uptimeRatio without recorded time.
WindowMetrics window_of(const LogHistory& log, const RecentWindow& recent, int64 end)
{
	const UptimeSummary summary = SummarizeLog(log, end - recent.seconds, end);
	WindowMetrics window;
	window.name = recent.name;
	window.seconds = recent.seconds;
	window.crashes = summary.crashes;
	window.shutdowns = summary.shutdowns;
	window.withUptime = recent.withUptime;
	window.uptimeSeconds = summary.uptimeSeconds;
	if (summary.hasFacts)
		window.asleepSeconds = summary.asleepSeconds;
	// A machine recorded for less than the window is measured over the
	// time it was recorded, not blamed for the time before.
	if (log.Entries() > 0) {
		// The span starts at the window's begin or the first record, whichever is later. A first
		// record 6 hours before the end gives the 24h window 21600 seconds, and 18000 seconds of
		// uptime then a ratio of about 0.83. A first record after the end would make the span
		// negative, so it is held at 0.
		window.recordedSeconds
			= std::max<int64>(0, end - std::max(end - recent.seconds, summary.firstRecord));
		// Keeps the division from a zero span; the ratio then stays empty and gets no sample.
		if (window.recordedSeconds > 0)
			window.uptimeRatio = static_cast<double>(summary.uptimeSeconds)
				/ static_cast<double>(window.recordedSeconds);
	}
	return window;
}

// The boots and crashes of the 30-day window ending at end, by the kernel
// release the boot facts name; entries without one, and damaged entries,
// count under none.
std::vector<KernelMetrics> kernels_of(const LogHistory& log, int64 end)
{
	const int64 begin = end - kWindows[3].seconds;
	std::map<std::string, KernelMetrics> byKernel;
	for (int32 n = 0; n < log.Entries(); n++) {
		const EntryKind kind = KindOf(log, n);
		if (!Counts(kind))
			continue;
		int64 duration = 0;
		const int64 start = log.GetTimestamp(n, &duration);
		// Start and end are tested apart, as a boot may reach across the window's begin: one that
		// started 31 days ago and crashed yesterday counts as a crash but not as a boot. Both
		// limits are inclusive.
		const bool booted = begin <= start && start <= end;
		const bool crashed
			= kind == EntryKind::Crash && begin <= start + duration && start + duration <= end;
		// The window's entries' facts only: the rest of the sidecar is not read.
		if (!booted && !crashed)
			continue;
		const BootFacts* facts = log.Facts().Of(n);
		if (facts == nullptr || facts->kernel.empty())
			continue;
		// The first entry of a release creates its counters at 0. The map keeps the releases
		// sorted by name, so the published order does not depend on the order of the boots.
		KernelMetrics& kernel = byKernel[facts->kernel];
		kernel.kernel = facts->kernel;
		kernel.boots += booted ? 1 : 0;
		kernel.crashes += crashed ? 1 : 0;
	}
	std::vector<KernelMetrics> kernels;
	for (auto& [name, kernel] : byKernel)
		kernels.push_back(kernel);
	return kernels;
}

std::string number_text(double value)
{
	char text[32];
	snprintf(text, sizeof text, "%.9g", value);
	return text;
}

// Opens a family; its samples must follow before the next family is opened. The help goes out
// unescaped, so it must be a single line without backslashes.
void append_family(std::string* out, const char* name, const char* type, const char* help)
{
	*out += std::string("# HELP ") + name + " " + help + "\n";
	*out += std::string("# TYPE ") + name + " " + type + "\n";
}

// A family of at most one sample without labels. With no value the HELP and TYPE lines still go
// out, so the name stays declared.
void append_metric(std::string* out, const char* name, const char* type, const char* help,
	std::optional<int64> value)
{
	append_family(out, name, type, help);
	if (value)
		*out += std::string(name) + " " + std::to_string(*value) + "\n";
}

// One family with a sample per window, labelled with the window's name;
// value answers a window's sample text, or none.
template<typename Value>
void append_windows(std::string* out, const LogMetrics& metrics, const char* name, const char* help,
	bool uptimeOnly, Value value)
{
	append_family(out, name, "gauge", help);
	for (const WindowMetrics& window : metrics.windows) {
		if (uptimeOnly && !window.withUptime)
			continue;
		// The window's name needs no escaping, as it comes from kWindows. An empty answer leaves
		// out this window's sample only.
		if (std::optional<std::string> text = value(window))
			*out += std::string(name) + "{window=\"" + window.name + "\"} " + *text + "\n";
	}
}

// One family with a sample per kernel release the window saw.
template<typename Value>
void append_kernels(std::string* out, const LogMetrics& metrics, const char* name, const char* help,
	Value value)
{
	// The release is recorded text rather than a constant, so it passes through LabelValue() to
	// keep a quote or line feed from breaking the line.
	append_family(out, name, "gauge", help);
	for (const KernelMetrics& kernel : metrics.kernels)
		*out += std::string(name) + "{kernel=\"" + LabelValue(kernel.kernel) + "\"} "
			+ std::to_string(value(kernel)) + "\n";
}

// The figures of the boot facts, where the log has any.
void add_facts(const LogHistory& log, const UptimeSummary& summary, int64 end, LogMetrics* metrics)
{
	if (!summary.hasFacts)
		return;
	// Set even when it is 0: MetricsText() takes a value here as the sign that there are boot
	// facts, and publishes the asleep and kernel families only then.
	metrics->asleepSeconds = summary.asleepSeconds;
	metrics->kernels = kernels_of(log, end);
	if (!summary.running)
		return;
	// A running boot is the log's last entry, so its facts are found at the last index.
	const BootFacts* facts = log.Facts().Of(log.Entries() - 1);
	if (facts != nullptr && !facts->kernel.empty())
		metrics->bootKernel = facts->kernel;
}

} // namespace

std::string LabelValue(const std::string& text)
{
	std::string escaped;
	for (char c : text) {
		// Backslash and quote get a backslash here and are then added themselves below, so a"b
		// becomes a\"b. A line feed is replaced by a backslash and the letter n.
		if (c == '\\' || c == '"')
			escaped += '\\';
		if (c == '\n')
			escaped += "\\n";
		else
			escaped += c;
	}
	return escaped;
}

// Every figure comes from the same history and present, so the totals and the windows describe one
// state of the log. The heartbeat is the exception: it is read from the file's modification time.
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
		// With a boot running this holds a definite answer: false, not none, when the log has no
		// entry before it. Testing the count first also keeps entries - 2 from going below 0.
		metrics.bootTimestamp = summary.runningStart;
		// A crash record the repair of a damaged log made is no crash
		// anyone should be told of.
		metrics.previousBootCrashed = entries >= 2
			&& KindOf(history, entries - 2) == EntryKind::Crash
			&& KindOf(history, entries - 1) != EntryKind::Damaged;
		if (*metrics.previousBootCrashed) {
			const int64 crashStart = log.GetTimestamp(entries - 2, &duration);
			// A crash entry that ends at 500 before a boot started at 600 gives 600; had the boot
			// started at 450, it would give 500.
			metrics.crashKnownTimestamp = std::max(summary.runningStart, crashStart + duration);
		}
	}
	// Without a crash there is no time to give, and the field stays empty rather than showing 0,
	// which would read as 1970.
	if (summary.crashes > 0)
		metrics.lastCrashTimestamp = summary.lastCrash;
	if (log.Count() > 0)
		metrics.firstRecordTimestamp = summary.firstRecord;
	if (std::optional<int64> modified = modification_time(log.FilePath()))
		metrics.heartbeatTimestamp = round_down(*modified, kHeartbeatStep);
	// Computed once and shared, so that the windows and the kernel figures end at the same moment.
	const int64 end = windows_end(log, present);
	for (const RecentWindow& recent : kWindows)
		metrics.windows.push_back(window_of(history, recent, end));
	add_facts(history, summary, end, &metrics);
	return metrics;
}

LogMetrics MetricsOf(const myLogfile& log)
{
	return MetricsOf(log, time(nullptr));
}

// Appends the families in a fixed order, so equal figures give equal text; PublishTextfile()
// compares that text to decide whether the file must be replaced.
std::string MetricsText(const LogMetrics& metrics)
{
	std::string out;
	append_metric(&out, "uptraq_log_boots", "gauge",
		"Boots in the uptime log, the running one included. Log contents: rise on import, drop "
		"when an older log is restored; alert on uptraq_recent_* instead.",
		metrics.boots);
	append_metric(&out, "uptraq_log_shutdowns", "gauge",
		"Boots in the log that ended with a clean shutdown. Log contents: drop when a restarted "
		"recorder continues its boot.",
		metrics.shutdowns);
	append_metric(&out, "uptraq_log_crashes", "gauge",
		"Boots in the log that ended without a shutdown record (power failure, crash, recorder "
		"killed). Log contents: rise on import, drop on restore.",
		metrics.crashes);
	append_metric(&out, "uptraq_log_run_seconds", "gauge",
		"Seconds run by the boots in the log that have ended. Log contents: rise on import, "
		"drop on restore.",
		metrics.finishedRunSeconds);
	append_metric(&out, "uptraq_boot_timestamp_seconds", "gauge",
		"Start of the running boot, in seconds since 1970 by the machine's clock; no sample when "
		"the last boot has ended.",
		metrics.bootTimestamp);
	// Three outcomes: 1 after a crash, 0 after any other end or with no earlier boot, and no
	// sample when no boot runs. The outer test asks whether there is an answer, the inner one what
	// it is.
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
	// Passing false for uptimeOnly gives a sample for each window, 1h included.
	append_windows(&out, metrics, "uptraq_recent_crashes",
		"Runs that ended in a crash within the window, by the log's times, up to the present "
		"in 5-minute steps.",
		false, [](const WindowMetrics& w) { return std::optional(std::to_string(w.crashes)); });
	append_windows(&out, metrics, "uptraq_recent_shutdowns",
		"Runs that ended with a clean shutdown within the window, by the log's times, up to the "
		"present in 5-minute steps.",
		false, [](const WindowMetrics& w) { return std::optional(std::to_string(w.shutdowns)); });
	// Passing true leaves out the 1h window, whose withUptime is false.
	append_windows(&out, metrics, "uptraq_recent_uptime_seconds",
		"Seconds run within the window, the running run included, up to the present in 5-minute "
		"steps.",
		true,
		[](const WindowMetrics& w) { return std::optional(std::to_string(w.uptimeSeconds)); });
	append_windows(&out, metrics, "uptraq_recent_recorded_seconds",
		"Seconds of the window since the log's first record, the time the uptime is a part of; "
		"add these across machines to weigh the fleet's availability.",
		true,
		[](const WindowMetrics& w) { return std::optional(std::to_string(w.recordedSeconds)); });
	// Without boot facts the whole family is left out, HELP and TYPE lines included, unlike the
	// timestamps above, which stay declared.
	if (metrics.asleepSeconds)
		append_windows(&out, metrics, "uptraq_recent_asleep_seconds",
			"Of the uptime within the window, the seconds asleep (suspended), from the boot "
			"facts beside the log.",
			true, [](const WindowMetrics& w) {
				// A window without asleep seconds gets no sample, so unknown is not shown as 0.
				return w.asleepSeconds ? std::optional(std::to_string(*w.asleepSeconds))
									   : std::nullopt;
			});
	append_windows(&out, metrics, "uptraq_recent_uptime_ratio",
		"Uptime within the window as a part of the window's time since the log's first record; "
		"no sample before there is any.",
		true, [](const WindowMetrics& w) {
			return w.uptimeRatio ? std::optional(number_text(*w.uptimeRatio)) : std::nullopt;
		});
	if (metrics.asleepSeconds) {
		append_metric(&out, "uptraq_log_asleep_seconds", "gauge",
			"Seconds the boots in the log spent asleep (suspended), the running one up to now, "
			"from the boot facts beside the log. Log contents: rise on import, drop on restore.",
			metrics.asleepSeconds);
		append_kernels(&out, metrics, "uptraq_kernel_boots",
			"Boots started within the last 30 days under each kernel release, by the boot facts.",
			[](const KernelMetrics& k) { return k.boots; });
		append_kernels(&out, metrics, "uptraq_kernel_crashes",
			"Boots under each kernel release that ended in a crash within the last 30 days, by "
			"the boot facts.",
			[](const KernelMetrics& k) { return k.crashes; });
	}
	// The release is carried by the label and the sample is a constant 1. Without a known release
	// the family is not declared.
	if (metrics.bootKernel) {
		append_family(&out, "uptraq_boot_info", "gauge",
			"The running boot's kernel release, as a label.");
		out += "uptraq_boot_info{kernel=\"" + LabelValue(*metrics.bootKernel) + "\"} 1\n";
	}
	append_family(&out, "uptraq_build_info", "gauge", "The version of uptraq-metrics, as a label.");
	// UPTRAQ_VERSION is joined to the text at compile time, so it must be a string literal, and it
	// goes out without LabelValue()'s escaping.
	out += "uptraq_build_info{version=\"" UPTRAQ_VERSION "\"} 1\n";
	return out;
}
