// The one reading of a log entry: how it ended, or why it counts in no
// figure. The summary, every chart, the runs, the log window, the kernel
// table, the metrics and the report's pages all ask KindOf, so that every
// output of one log counts the same boots, runs, shutdowns and crashes.
#pragma once

#include <SupportDefs.h>

#include "LogHistory.h"

enum class EntryKind : int8 {
	// Ended by a shutdown record, or by a crash record.
	Shutdown,
	Crash,
	// The last entry, without an end record: it lasts until the present.
	Running,
	// Its times say nothing sure (LogHistory::IsDamaged): counted apart and
	// in no other figure.
	Damaged,
	// Stamped after the present by a clock set wrong: listed, and counted
	// in no figure.
	Future,
};

// Entry n's kind; n must be an entry of log (LogHistory::HasEntry).
inline EntryKind KindOf(const LogHistory& log, int32 n)
{
	const LogHistory::Reading entry = log.Read(n);
	if (!entry.sound)
		return EntryKind::Damaged;
	if (entry.start > log.Now())
		return EntryKind::Future;
	if (entry.end < 0)
		return EntryKind::Running;
	return entry.end == LOG_CRASH ? EntryKind::Crash : EntryKind::Shutdown;
}

// Whether an entry of that kind counts in the figures and the charts: a
// boot, a run, and for an ended one its end.
inline bool Counts(EntryKind kind)
{
	return kind == EntryKind::Shutdown || kind == EntryKind::Crash || kind == EntryKind::Running;
}

// "shutdown", "crash", "running", "damaged", "future": how lists name it.
const char* EntryKindName(EntryKind kind);
