#include "Metrics.h"

#include <File.h>

#include "UptimeSummary.h"
#include "myLogfile.h"

namespace {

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

void append_metric(std::string* out, const char* name, const char* type, const char* help,
	std::optional<int64> value)
{
	*out += std::string("# HELP ") + name + " " + help + "\n";
	*out += std::string("# TYPE ") + name + " " + type + "\n";
	if (value)
		*out += std::string(name) + " " + std::to_string(*value) + "\n";
}

} // namespace

LogMetrics MetricsOf(const myLogfile& log)
{
	const UptimeSummary summary = SummarizeLog(log);
	LogMetrics metrics;
	metrics.boots = summary.boots;
	metrics.shutdowns = summary.shutdowns;
	metrics.crashes = summary.crashes;
	metrics.finishedRunSeconds = summary.finishedRunSeconds;
	if (summary.running)
		metrics.bootTimestamp = summary.runningStart;
	if (summary.crashes > 0)
		metrics.lastCrashTimestamp = summary.lastCrash;
	if (log.Count() > 0)
		metrics.firstRecordTimestamp = summary.firstRecord;
	if (std::optional<int64> modified = modification_time(log.FilePath()))
		metrics.heartbeatTimestamp = round_down(*modified, kHeartbeatStep);
	return metrics;
}

std::string MetricsText(const LogMetrics& metrics)
{
	std::string out;
	append_metric(&out, "uptraq_boots_total", "counter",
		"Boots recorded in the uptime log, the running one included.", metrics.boots);
	append_metric(&out, "uptraq_shutdowns_total", "counter",
		"Boots that ended with a clean shutdown.", metrics.shutdowns);
	append_metric(&out, "uptraq_crashes_total", "counter",
		"Boots that ended without a shutdown record (power failure, crash, recorder killed).",
		metrics.crashes);
	append_metric(&out, "uptraq_finished_run_seconds_total", "counter",
		"Seconds run by the boots that have ended; the running boot adds "
		"time() - uptraq_boot_timestamp_seconds.",
		metrics.finishedRunSeconds);
	append_metric(&out, "uptraq_boot_timestamp_seconds", "gauge",
		"Start of the running boot, in seconds since 1970; no sample when the last boot has "
		"ended.",
		metrics.bootTimestamp);
	append_metric(&out, "uptraq_last_crash_timestamp_seconds", "gauge",
		"Time of the last crash (the last heartbeat before it), in seconds since 1970.",
		metrics.lastCrashTimestamp);
	append_metric(&out, "uptraq_first_record_timestamp_seconds", "gauge",
		"Time of the log's first record, in seconds since 1970.", metrics.firstRecordTimestamp);
	append_metric(&out, "uptraq_heartbeat_timestamp_seconds", "gauge",
		"The log's last modification (the recorder's last heartbeat), rounded down to 5 "
		"minutes, in seconds since 1970.",
		metrics.heartbeatTimestamp);
	return out;
}
