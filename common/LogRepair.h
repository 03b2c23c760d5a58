// Mending a misaligned log. Entries pair records by position (a start at
// every even position, an end after it), so one record too many or too few,
// from an older version, a copy or a disk fault, pairs every later record
// wrongly: a downtime shows as a run, the real run as running.
//
// The repair only inserts, one record at each place where the alternation
// breaks, and every record the log held stays, byte for byte, in its order:
// - an end record where a start belongs (a second end, as in start,
//   shutdown, shutdown) gets a start record at its own time before it: the
//   stray end becomes an entry of no length;
// - a start record where an end belongs (a run that lost its end) gets a
//   crash record at its own time before it: the run before ends there.
// Each inserted record carries kRepairMark in its first reserved byte, so
// that readers show both entries it touches as damaged and leave them out
// of the figures, and so that the repair can be undone by removing the
// marked records. Bytes after the last whole record stay at the end.
#pragma once

#include <vector>

#include "LogRecord.h"

constexpr uint8 kRepairMark = 'R';

inline bool is_repair_record(const LogRecord& record)
{
	return record.reserved[0] == kRepairMark;
}

// Whether record is one this program writes: a known kind, its reserved
// bytes zero but for the repair's mark in the first.
inline bool IsLogRecord(const LogRecord& record)
{
	return record.kind >= LOG_START && record.kind <= LOG_CRASH
		&& (record.reserved[0] == 0 || record.reserved[0] == kRepairMark) && record.reserved[1] == 0
		&& record.reserved[2] == 0;
}

// Whether record belongs at position: a start at an even one, an end (any
// other kind) at an odd one.
inline bool in_place(const LogRecord& record, uint64 position)
{
	return (position % 2 == 0) == (record.kind == LOG_START);
}

// The log of the size bytes at data, mended; *inserted is the number of
// records the repair added (0 when the log alternates already).
std::vector<uint8> MendedLog(const uint8* data, size_t size, size_t* inserted);
