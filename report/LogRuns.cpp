/*
 * Converts a log's entries to runs and turns runs back into start and end records cut to a range.
 */
#include "LogRuns.h"

#include <algorithm>

std::vector<LogRun> RunsOf(const myLogfile& log)
{
	std::vector<LogRun> runs;
	const int32 entries = log.Entries();
	runs.reserve(static_cast<size_t>(std::max(entries, 0)));
	for (int32 n = 0; n < entries; n++) {
		LogRun run;
		int64 duration = 0;
		run.start = log.GetTimestamp(n, &duration);
		run.duration = duration;
		run.end = run.start + duration;
		run.endKind = log.GetShutdown(n);
		runs.push_back(run);
	}
	return runs;
}

const char* EndKindName(int32 endKind)
{
	switch (endKind) {
		case kRunning:
			return "running";
		case LOG_SHUTDOWN:
			return "shutdown";
		case LOG_CRASH:
			return "crash";
		default:
			return "other";
	}
}

std::vector<LogRecord> RecordsWithin(const std::vector<LogRun>& runs, int64 since, int64 until)
{
	std::vector<LogRecord> records;
	for (const LogRun& run : runs) {
		// A run of no length (or a damaged one ending before its start)
		// belongs where it starts.
		const bool inside = run.start < until && (run.end > since || run.start >= since);
		if (!inside)
			continue;
		// With a range of 100 to 200, a run from 50 to 150 gives a start at 100 and an end at 150,
		// while one from 180 to 250 gives a start at 180 and no end. since must not exceed until,
		// or std::clamp is undefined.
		records.push_back(make_record(std::clamp(run.start, since, until), LOG_START));
		// A start without an end record marks a run as still going, so no record may follow it.
		if (run.endKind == kRunning || run.end > until)
			break;
		records.push_back(make_record(std::clamp(run.end, since, until), static_cast<int8>(run.endKind)));
	}
	return records;
}
