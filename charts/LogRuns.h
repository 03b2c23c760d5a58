// The log's entries as runs, and the log limited to a range of time.
#pragma once

#include <SupportDefs.h>
#include <vector>

#include "LogRecord.h"

class LogHistory;

// How a run ended: its end record's kind, or kRunning.
constexpr int32 kRunning = -1;

struct LogRun {
	int64 start = 0;
	// start + duration; the present for the running entry.
	int64 end = 0;
	int64 duration = 0;
	int32 endKind = kRunning;
};

// Entry n (within log.Entries()) as a run.
LogRun RunOf(const LogHistory& log, int32 n);

// The records, in host byte order, of a log that holds only [since, until)
// of log's runs: runs wholly outside are left out, a run crossing a bound is
// cut at it, and a run still going at until is running there (it is the
// last). The records the repair of a misaligned log inserted keep their
// mark. With entries, the number in log of each entry kept.
std::vector<LogRecord> RecordsWithin(const LogHistory& log, int64 since, int64 until,
	std::vector<int32>* entries = nullptr);
