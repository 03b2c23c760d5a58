// The log's history as a whole: how often the machine started, how its runs
// ended, how long it ran and stood still. Computed from the loaded log alone,
// no window needed, so that the viewer and the report show the same figures.
#pragma once

#include <SupportDefs.h>
#include <string>

class LogHistory;

struct UptimeSummary {
	// The first record's time; 0 when the log holds no entry.
	int64 firstRecord = 0;
	// When a range was asked for that begins before the log's first record:
	// that record's time, where the span begins instead; 0 otherwise.
	int64 recordedSince = 0;
	// The span the figures cover, in seconds since 1970, and its length.
	int64 spanStart = 0;
	int64 spanEnd = 0;
	int64 spanSeconds = 0;

	// Entries that start within the span, the running one included (of the
	// whole log: every entry), as KindOf (EntryKind.h) reads them. Damaged
	// entries count in damaged only, in no other figure: their times say
	// nothing sure.
	int64 boots = 0;
	int64 damaged = 0;
	// Entries stamped after the present (a clock set wrong); counted by the
	// summary of the whole log only, and in no other figure.
	int64 futureBoots = 0;
	// Entries ended within the span (of the whole log: every ended entry) by
	// a shutdown record, and by a crash record.
	int64 shutdowns = 0;
	int64 crashes = 0;
	// The time of the last crash record within the span; 0 when none.
	int64 lastCrash = 0;

	// Seconds run within the span, each moment counted once even where
	// damaged entries overlap; never more than the span.
	int64 uptimeSeconds = 0;
	// The rest of the span: uptime + downtime = span.
	int64 downtimeSeconds = 0;
	// Both as percent of the span; 0 when the span is empty.
	double uptimePercent = 0;
	double downtimePercent = 0;
	// Seconds run by the entries that have ended, within the span.
	int64 finishedRunSeconds = 0;

	// Over the runs within the span (of the whole log: every run, but one
	// wholly outside its span, as of a clock set back, counts in no length):
	// the average and the longest count the running entry so far, the
	// shortest only runs that have ended (0 when none has). A run whose end
	// precedes its start lasted 0 seconds.
	int64 runs = 0;
	int64 averageRunSeconds = 0;
	int64 longestRunSeconds = 0;
	int64 shortestRunSeconds = 0;

	// Over the downtimes: each stretch from one run's end to the next run's
	// start within the span. The stretches before the first run and after
	// the last one are part of downtimeSeconds but not downtimes between
	// runs, since their other end is unknown.
	int64 downtimes = 0;
	int64 averageDowntimeSeconds = 0;
	int64 longestDowntimeSeconds = 0;
	// 0 when there is none.
	int64 shortestDowntimeSeconds = 0;

	// The running entry (the last one, without an end record).
	bool running = false;
	int64 runningStart = 0;
	int64 runningSeconds = 0;

	// Whether the log had boot facts (EntryFacts::Any); without them the
	// figures below are 0 and no output shows them.
	bool hasFacts = false;
	// Of the uptime, the seconds the machine slept and those it was awake:
	// asleep + awake = uptime; both also as percent of the span, so that
	// asleepPercent + awakePercent = uptimePercent. Where entries overlap, a
	// moment is asleep when the first entry covering it slept then.
	int64 asleepSeconds = 0;
	int64 awakeSeconds = 0;
	double asleepPercent = 0;
	double awakePercent = 0;
	// The runs' average time awake within the span, the running one's so far
	// included.
	int64 averageAwakeRunSeconds = 0;
};

// The figures from the first record to the log's present; the sleeps those
// of the log's facts (LogHistory::Facts).
UptimeSummary SummarizeLog(const LogHistory& log);

// The figures within [spanStart, spanEnd]: runs crossing a bound count only
// their part inside it. An empty or inverted span gives zeros.
UptimeSummary SummarizeLog(const LogHistory& log, int64 spanStart, int64 spanEnd);
