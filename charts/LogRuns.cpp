#include "LogRuns.h"

#include <algorithm>

#include "LogHistory.h"

LogRun RunOf(const LogHistory& log, int32 n)
{
	LogRun run;
	int64 duration = 0;
	run.start = log.GetTimestamp(n, &duration);
	run.duration = duration;
	run.end = run.start + duration;
	run.endKind = log.GetShutdown(n);
	return run;
}

namespace {

LogRecord record_at(int64 time, int32 kind, bool repaired = false)
{
	LogRecord record = make_record(time, static_cast<int8>(kind));
	// The caller is promised records in host byte order.
	record.time = static_cast<uint32>(record_time(record));
	if (repaired)
		record.reserved[0] = kRepairMark;
	return record;
}

} // namespace

std::vector<LogRecord> RecordsWithin(const LogHistory& log, int64 since, int64 until,
	std::vector<int32>* entries)
{
	std::vector<LogRecord> records;
	const int32 count = log.Entries();
	for (int32 n = 0; n < count; n++) {
		const LogRun run = RunOf(log, n);
		// A run of no length (or a damaged one ending before its start)
		// belongs where it starts.
		const bool inside = run.start < until && (run.end > since || run.start >= since);
		if (!inside)
			continue;
		if (entries != nullptr)
			entries->push_back(n);
		// Both records of a damaged entry marked: it stays damaged.
		const bool damaged = log.IsDamaged(n);
		records.push_back(record_at(std::clamp(run.start, since, until), LOG_START, damaged));
		if (run.endKind == kRunning || run.end > until)
			break;
		records.push_back(record_at(std::clamp(run.end, since, until), run.endKind, damaged));
	}
	return records;
}
