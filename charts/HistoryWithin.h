// A log limited to a range of time, as a report of --since and --until reads
// it: the runs within the range (RecordsWithin), read as of the range's end,
// their span beginning at the range's start, or at the log's first record
// where the range begins before the log knew the machine.
#pragma once

#include <vector>

#include "LogHistory.h"

class HistoryWithin {
public:
	// Of log's runs within [since, until); until no later than log's present.
	HistoryWithin(const LogHistory& log, int64 since, int64 until);
	HistoryWithin(const HistoryWithin&) = delete;
	HistoryWithin& operator=(const HistoryWithin&) = delete;

	// The range's runs with the facts of their boots; valid while the
	// object lives.
	const LogHistory& History() const { return fHistory; }
	// Where the span of the figures begins: since, or the first record when
	// that is later.
	int64 SpanStart() const { return fHistory.SpanStart(); }

private:
	std::vector<LogRecord> fRecords;
	// The log's number of each entry kept.
	std::vector<int32> fEntries;
	LogHistory fHistory{nullptr, 0, 0};
};
