/*
 * Sums a log up into LogTotals and prints them as Prometheus metrics. TotalsOf walks the entries
 * for boots and seconds but takes crashes and shutdowns from a chart reading made beforehand;
 * MetricsReport then only formats, one metric family for each append_metric call.
 */
#include "Metrics.h"

#include "ChartValues.h"
#include "myLogfile.h"

namespace {

// A reading without that column, such as an empty one, counts as 0.
int64 column_value(const WindowReading& chart, size_t index)
{
	return index < chart.columns.size() ? chart.columns[index].quantity : 0;
}

void append_metric(std::string* out, const char* name, const char* type, const char* help,
	const int64* value)
{
	*out += std::string("# HELP ") + name + " " + help + "\n";
	*out += std::string("# TYPE ") + name + " " + type + "\n";
	if (value != nullptr)
		*out += std::string(name) + " " + std::to_string(*value) + "\n";
}

} // namespace

LogTotals TotalsOf(const myLogfile& log, const WindowReading& shutdownReasons)
{
	LogTotals totals;
	const int32 records = log.Count();
	if (records > 0) {
		// Records alternate between start and end, so an unfinished last run counts as a boot: 3
		// records give (3 + 1) / 2 = 2, and 4 give 2 as well. Widening first keeps the + 1 from
		// overflowing.
		totals.boots = (int64(records) + 1) / 2;
		totals.hasFirstRecord = true;
		totals.firstRecordTime = log.GetFirstTimestamp();
	}
	for (int64 n = 0; n < totals.boots; n++) {
		int32 duration = 0;
		log.GetTimestamp(static_cast<int32>(n), &duration);
		if (duration > 0)
			totals.runSeconds += duration;
		// Entry n starts at record 2n, so it is still running when that is the last record: with 3
		// records entry 1 matches 2 == 2, with 4 records no entry matches 3.
		if (n * 2 == records - 1 && duration > 0)
			totals.runningSeconds = duration;
	}
	totals.crashes = column_value(shutdownReasons, kCrashColumn);
	totals.shutdowns = column_value(shutdownReasons, kShutdownColumn);
	return totals;
}

std::string MetricsReport(const LogTotals& totals)
{
	std::string out;
	append_metric(&out, "uptraq_boots_total", "counter",
		"Boots recorded in the uptime log, the running one included.", &totals.boots);
	append_metric(&out, "uptraq_crashes_total", "counter",
		"Runs that ended without a shutdown record.", &totals.crashes);
	append_metric(&out, "uptraq_shutdowns_total", "counter",
		"Runs that ended with a clean shutdown.", &totals.shutdowns);
	append_metric(&out, "uptraq_run_seconds_total", "counter",
		"Seconds the machine ran, summed over all boots, the running one up to now.",
		&totals.runSeconds);
	append_metric(&out, "uptraq_running_entry_seconds", "gauge",
		"Seconds the running boot has lasted so far; 0 when none is running.",
		&totals.runningSeconds);
	// An empty log has no first record: the family is declared without a sample.
	append_metric(&out, "uptraq_first_record_timestamp_seconds", "gauge",
		"Time of the log's first record, in seconds since 1970.",
		totals.hasFirstRecord ? &totals.firstRecordTime : nullptr);
	return out;
}
