#include "AwakeHistory.h"

#include <algorithm>

#include "EntryKind.h"
#include "LogRuns.h"

namespace {

LogRecord record_at(int64 time, int32 kind)
{
	LogRecord record = make_record(time, static_cast<int8>(kind));
	record.time = static_cast<uint32>(record_time(record));
	return record;
}

} // namespace

AwakeHistory::AwakeHistory(const LogHistory& log)
{
	const int32 entries = log.Entries();
	for (int32 n = 0; n < entries; n++) {
		// Only the entries the charts count have parts.
		if (!Counts(KindOf(log, n)))
			continue;
		const LogRun run = RunOf(log, n);
		const BootFacts* facts = log.Facts().Of(n);
		// The end of the run's last part, where a sleep can lie; a run
		// ending before its start (a damaged log) has no room for one.
		const int64 end = std::max(run.end, run.start);
		int64 from = run.start;
		if (facts != nullptr) {
			for (const SleepSpan& sleep : facts->sleeps) {
				const int64 asleep = std::clamp(sleep.asleep, run.start, end);
				const int64 awake = std::clamp(sleep.awake, run.start, end);
				if (awake <= from)
					continue;
				if (asleep > from) {
					fRecords.push_back(record_at(from, LOG_START));
					fRecords.push_back(record_at(asleep, LOG_SHUTDOWN));
				}
				from = awake;
			}
		}
		if (run.endKind == kRunning) {
			fRecords.push_back(record_at(from, LOG_START));
			break;
		}
		// A run that did not sleep stays as it is, also one of no length.
		if (from == run.start || from < end) {
			fRecords.push_back(record_at(from, LOG_START));
			fRecords.push_back(record_at(run.end, run.endKind));
		}
	}
	// The parts average over the days of the log's span, not of their own.
	fHistory = LogHistory(fRecords.data(), static_cast<int32>(fRecords.size()), log.Now())
				   .WithSpanStart(log.SpanStart());
}

bool SpreadsTime(const ChartSlot& slot)
{
	return slot.chart != nullptr && slot.chart->SpreadsTime();
}

const LogHistory& ChartHistory(const ChartSlot& slot, const LogHistory& log,
	const AwakeHistory* awake)
{
	return awake != nullptr && SpreadsTime(slot) ? awake->History() : log;
}
