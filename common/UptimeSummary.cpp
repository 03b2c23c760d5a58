#include "UptimeSummary.h"

#include <algorithm>
#include <cstdio>

#include "LogHistory.h"

namespace {

double percent_of(int64 part, int64 whole)
{
	return whole > 0 ? 100.0 * static_cast<double>(part) / static_cast<double>(whole) : 0;
}

} // namespace

UptimeSummary SummarizeLog(const LogHistory& log)
{
	const int64 now = log.Now();
	int64 duration = 0;
	const int64 first = log.Entries() > 0 ? log.GetTimestamp(0, &duration) : now;
	UptimeSummary summary = SummarizeLog(log, first, now);
	// Entries stamped after the present (a clock set wrong) lie outside every
	// span that ends now: they count as boots, with their ends, as every list
	// of entries shows them, and apart in futureBoots; their times in no
	// figure of time.
	for (int32 n = 0; n < log.Entries(); n++) {
		if (log.IsDamaged(n) || log.GetTimestamp(n, &duration) <= now)
			continue;
		summary.futureBoots++;
		summary.boots++;
		if (log.GetShutdown(n) == LOG_SHUTDOWN)
			summary.shutdowns++;
		else if (log.GetShutdown(n) == LOG_CRASH)
			summary.crashes++;
	}
	return summary;
}

UptimeSummary SummarizeLog(const LogHistory& log, int64 spanStart, int64 spanEnd)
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
	if (spanEnd <= spanStart)
		return summary;
	summary.spanSeconds = spanEnd - spanStart;

	// Everything in the span before covered is accounted for as run or
	// downtime; a run is counted from covered on, so overlapping (damaged)
	// entries never count a moment twice.
	int64 covered = spanStart;
	bool hadRun = false;
	int64 runSum = 0;
	int64 downtimeSum = 0;
	int64 shortest = -1;
	int64 runAsleepSum = 0;
	for (int32 n = 0; n < entries; n++) {
		const int64 start = log.GetTimestamp(n, &duration);
		const int64 end = start + std::max<int64>(duration, 0);
		const int32 endKind = log.GetShutdown(n);
		// Only the last entry can lack its end record.
		const bool running = n == entries - 1 && log.Count() % 2 == 1;
		if (log.IsDamaged(n)) {
			if (start >= spanStart && start <= spanEnd)
				summary.damaged++;
			continue;
		}

		if (start >= spanStart && start <= spanEnd)
			summary.boots++;
		if (!running && end >= spanStart && end <= spanEnd) {
			if (endKind == LOG_SHUTDOWN) {
				summary.shutdowns++;
			} else if (endKind == LOG_CRASH) {
				summary.crashes++;
				summary.lastCrash = std::max(summary.lastCrash, end);
			}
		}

		// The run's part inside the span.
		const int64 from = std::max(start, spanStart);
		const int64 to = std::min(end, spanEnd);
		if (to < from)
			continue;
		const int64 length = to - from;
		summary.runs++;
		runSum += length;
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
			summary.shortestDowntimeSeconds = summary.downtimes == 1
				? gap : std::min(summary.shortestDowntimeSeconds, gap);
		}
		if (to > covered) {
			summary.uptimeSeconds += to - std::max(from, covered);
			summary.asleepSeconds += facts.AsleepWithin(n, std::max(from, covered), to);
			covered = to;
		}
		hadRun = true;
	}

	summary.downtimeSeconds = summary.spanSeconds - summary.uptimeSeconds;
	summary.uptimePercent = percent_of(summary.uptimeSeconds, summary.spanSeconds);
	summary.downtimePercent = percent_of(summary.downtimeSeconds, summary.spanSeconds);
	summary.averageRunSeconds = summary.runs > 0 ? runSum / summary.runs : 0;
	summary.shortestRunSeconds = std::max<int64>(shortest, 0);
	summary.averageDowntimeSeconds = summary.downtimes > 0 ? downtimeSum / summary.downtimes : 0;
	summary.awakeSeconds = summary.uptimeSeconds - summary.asleepSeconds;
	summary.asleepPercent = percent_of(summary.asleepSeconds, summary.spanSeconds);
	summary.awakePercent = percent_of(summary.awakeSeconds, summary.spanSeconds);
	summary.averageAwakeRunSeconds =
		summary.runs > 0 ? (runSum - runAsleepSum) / summary.runs : 0;
	return summary;
}

std::string DurationText(int64 seconds)
{
	if (seconds < 0)
		seconds = 0;
	const int64 days = seconds / 86400;
	const int64 rest = seconds % 86400;
	char text[64];
	if (days > 0)
		snprintf(text, sizeof text, "%lldd %02lld:%02lld:%02lld", static_cast<long long>(days),
			static_cast<long long>(rest / 3600), static_cast<long long>(rest / 60 % 60),
			static_cast<long long>(rest % 60));
	else
		snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(rest / 3600),
			static_cast<long long>(rest / 60 % 60), static_cast<long long>(rest % 60));
	return text;
}
