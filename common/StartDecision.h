// The start procedure's decision: from what the log's end holds, what the
// daemon writes so that the log ends with this boot's start record. Pure:
// myLogfile reads the facts and carries the plan out.
#pragma once

#include "LogRecord.h"

// Whether the start record at the log's end (the last record, or the one
// before a last shutdown record) belongs to this boot, as the kernel's
// boot id says; UNKNOWN when no boot id was kept for it, and the boot time
// then decides, within a second.
enum class BootMatch : int8 { UNKNOWN, THIS_BOOT, OTHER_BOOT };

struct StartFacts {
	int64 size = 0;       // the file's size in bytes
	LogRecord last{};     // the last whole record, when there is one
	LogRecord previous{}; // the one before it, when there are two
	int64 modified = 0;   // the file's modification time: the last heartbeat
	int64 bootTime = 0;   // this boot's start: clock minus time since boot
	BootMatch match = BootMatch::UNKNOWN;
};

enum class StartOutcome : int8 {
	APPEND_START,            // a start record after the last record
	KEEP,                    // this boot's start record ends the log
	RESTAMP,                 // this boot's start record, stamped anew
	CRASH_THEN_START,        // the last run ended without an end record
	CUT_END,                 // a quit and restart within the boot
	END_TO_CRASH_THEN_START, // a shutdown later than this boot, of another boot's start
	END_TO_START,            // a shutdown later than this boot after no start record
};

struct StartPlan {
	StartOutcome outcome = StartOutcome::KEEP;
	int64 cutTo = -1;  // the size the file is cut to first; -1 for no cut
	int64 writeAt = 0; // where the first record written goes
	int32 count = 0;   // records written there, one after the other
	LogRecord records[2]{};
	LogRecord start{}; // this boot's start record once the plan is carried out
	int64 endSize = 0; // the file's size then
};

// Bytes past the last whole record are always cut off first, so that every
// record written stays aligned.
StartPlan decide_start(const StartFacts& facts);
