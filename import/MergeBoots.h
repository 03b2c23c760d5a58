// One history from the boots of both sources, and the part of it that goes
// before a log.
#pragma once

#include "Boot.h"

// How far apart the starts of one boot can lie in the two sources: wtmp
// stamps the start of the init system, the journal its first entry.
constexpr int64 kSameBootTolerance = 30;

// Boots known to both sources become one: two boots are the same when their
// spans overlap or their starts lie within the tolerance. Neither source is
// trusted over the other for the times, since each saw the machine running at
// the times it holds: the merged boot runs from the earlier start to the later
// end. A clean end seen by either wins over a crash, since only a system
// shutting down leaves one, while a crash may only be the source's lost last
// entries. The result is ordered by start, and an end that runs into the next
// boot's start is cut there.
BootList MergeBoots(BootList journal, BootList wtmp);

// The boots that lie wholly before a log whose first record is at firstRecord
// (or all of them when the log has no record): they start before it and end
// no later. Boots whose times do not fit a record (before 1970 or past 2106)
// are left out.
BootList BootsBefore(const BootList& boots, bool logHasRecord, int64 firstRecord);
