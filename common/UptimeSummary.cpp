#include "UptimeSummary.h"

#include <algorithm>
#include <cstdio>

#include "EntryKind.h"
#include "LogHistory.h"
#include "TimeUnits.h"

namespace {

// Multiplies as double before dividing, so no fraction is lost; an empty whole gives 0 instead of
// a division by zero.
double percent_of(int64 part, int64 whole)
{
	return whole > 0 ? 100.0 * static_cast<double>(part) / static_cast<double>(whole) : 0;
}

UptimeSummary Summarize(const LogHistory& log, int64 spanStart, int64 spanEnd, bool wholeLog);

} // namespace

UptimeSummary SummarizeLog(const LogHistory& log)
{
	const int64 now = log.Now();
	int64 duration = 0;
	const int64 first = log.Entries() > 0 ? log.GetTimestamp(0, &duration) : now;
	return Summarize(log, first, now, true);
}

UptimeSummary SummarizeLog(const LogHistory& log, int64 spanStart, int64 spanEnd)
{
	return Summarize(log, spanStart, spanEnd, false);
}

namespace {

UptimeSummary Summarize(const LogHistory& log, int64 spanStart, int64 spanEnd, bool wholeLog)
{
	const EntryFacts& facts = log.Facts();
	UptimeSummary summary;
	summary.hasFacts = facts.Any();
	summary.spanStart = spanStart;
	summary.spanEnd = spanEnd;
	const int32 entries = log.Entries();
	int64 duration = 0;
	if (entries > 0)
		summary.firstRecord = log.GetTimestamp(0, &duration);
	// The whole log counts its entries even when its present lies at or
	// before its first record.
	if (spanEnd <= spanStart && !wholeLog)
		return summary;
	summary.spanSeconds = std::max<int64>(spanEnd - spanStart, 0);

	// Everything in the span before covered is accounted for as run or
	// downtime; a run is counted from covered on, so overlapping (damaged)
	// entries never count a moment twice.
	int64 covered = spanStart;
	bool hadRun = false;
	int64 runSum = 0;
	int64 downtimeSum = 0;
	int64 shortest = -1;
	int64 runAsleepSum = 0;
	int64 measuredRuns = 0;
	for (int32 n = 0; n < entries; n++) {
		const int64 start = log.GetTimestamp(n, &duration);
		const int64 end = start + std::max<int64>(duration, 0);
		const EntryKind kind = KindOf(log, n);
		const bool running = kind == EntryKind::Running;
		if (kind == EntryKind::Future) {
			if (wholeLog)
				summary.futureBoots++;
			continue;
		}
		// The whole log counts every entry, also one stamped before the
		// first record (a clock set back), as every chart and list does.
		const bool startsInSpan = wholeLog || (start >= spanStart && start <= spanEnd);
		if (kind == EntryKind::Damaged) {
			if (startsInSpan)
				summary.damaged++;
			continue;
		}

		if (startsInSpan)
			summary.boots++;
		if (!running && (wholeLog || (end >= spanStart && end <= spanEnd))) {
			if (kind == EntryKind::Shutdown) {
				summary.shutdowns++;
			} else {
				summary.crashes++;
				summary.lastCrash = std::max(summary.lastCrash, end);
			}
		}

		// The run's part inside the span.
		const int64 from = std::max(start, spanStart);
		const int64 to = std::min(end, spanEnd);
		// A run wholly outside the span counts in the whole log's runs,
		// but in none of their lengths.
		if (to < from) {
			if (wholeLog)
				summary.runs++;
			continue;
		}
		const int64 length = to - from;
		summary.runs++;
		measuredRuns++;
		runSum += length;
		if (summary.hasFacts)
			runAsleepSum += facts.AsleepWithin(n, from, to);
		summary.longestRunSeconds = std::max(summary.longestRunSeconds, length);
		if (running) {
			summary.running = true;
			summary.runningStart = start;
			summary.runningSeconds = length;
		} else {
			summary.finishedRunSeconds += length;
			shortest = shortest < 0 ? length : std::min(shortest, length);
		}

		if (hadRun && from > covered) {
			const int64 gap = from - covered;
			summary.downtimes++;
			downtimeSum += gap;
			summary.longestDowntimeSeconds = std::max(summary.longestDowntimeSeconds, gap);
			summary.shortestDowntimeSeconds
				= summary.downtimes == 1 ? gap : std::min(summary.shortestDowntimeSeconds, gap);
		}
		if (to > covered) {
			summary.uptimeSeconds += to - std::max(from, covered);
			if (summary.hasFacts)
				summary.asleepSeconds += facts.AsleepWithin(n, std::max(from, covered), to);
			covered = to;
		}
		hadRun = true;
	}

	summary.downtimeSeconds = summary.spanSeconds - summary.uptimeSeconds;
	summary.uptimePercent = percent_of(summary.uptimeSeconds, summary.spanSeconds);
	summary.downtimePercent = percent_of(summary.downtimeSeconds, summary.spanSeconds);
	summary.averageRunSeconds = measuredRuns > 0 ? runSum / measuredRuns : 0;
	summary.shortestRunSeconds = std::max<int64>(shortest, 0);
	summary.averageDowntimeSeconds = summary.downtimes > 0 ? downtimeSum / summary.downtimes : 0;
	summary.awakeSeconds = summary.uptimeSeconds - summary.asleepSeconds;
	summary.asleepPercent = percent_of(summary.asleepSeconds, summary.spanSeconds);
	summary.awakePercent = percent_of(summary.awakeSeconds, summary.spanSeconds);
	summary.averageAwakeRunSeconds = measuredRuns > 0 ? (runSum - runAsleepSum) / measuredRuns : 0;
	return summary;
}

} // namespace
