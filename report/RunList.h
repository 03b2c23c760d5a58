// The runs --list shows, and in which order.
#pragma once

#include <SupportDefs.h>
#include <vector>

class LogHistory;

struct RunList {
	const LogHistory& log;
	// Entries of log, in the order listed.
	std::vector<int32> entries;
};

// log's entries oldest first, or with newest newest first; with last > 0
// only the last (newest) entries, at most last of them, in that order.
RunList ListedRuns(const LogHistory& log, bool newest = false, int32 last = 0);
