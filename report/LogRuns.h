// The log's entries as runs, and the log limited to a range of time.
#pragma once

#include <SupportDefs.h>
#include <string>
#include <vector>

#include "myLogfile.h"

// How a run ended: its end record's kind, or kRunning.
constexpr int32 kRunning = -1;

struct LogRun {
	int64 start = 0;
	// start + duration; the present for the running entry.
	int64 end = 0;
	int64 duration = 0;
	int32 endKind = kRunning;
};

std::vector<LogRun> RunsOf(const myLogfile& log);

// "shutdown", "crash", "running", or "other" for an end record of no known
// kind.
const char* EndKindName(int32 endKind);

// The records of a log that holds only [since, until) of runs: runs wholly
// outside are left out, a run crossing a bound is cut at it, and a run still
// going at until is running there (it is the last). runs must be in log
// order.
std::vector<LogRecord> RecordsWithin(const std::vector<LogRun>& runs, int64 since, int64 until);
