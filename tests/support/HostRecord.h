// A log record as a loaded log holds it (host byte order), for histories a
// test builds in memory.
#pragma once

#include "LogRecord.h"
#include "LogRepair.h"

// repaired: the record carries the mark of one the repair of a misaligned
// log inserted.
inline LogRecord Record(int64 time, int8 kind, bool repaired = false)
{
	LogRecord record{};
	record.time = static_cast<uint32>(time);
	record.kind = kind;
	if (repaired)
		record.reserved[0] = kRepairMark;
	return record;
}
