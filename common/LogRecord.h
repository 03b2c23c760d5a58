// The record of the uptime log, "Uptraq.log" in the system log directory.
//
// File format: a headerless sequence of 8-byte records; record i at offset
// 8 * i. A record is an unsigned 32-bit little-endian time in seconds since
// 1970 (valid until 2106), a signed kind byte (0 start, 1 shutdown, 2 crash)
// and three zero bytes, except that a record the repair of a misaligned log
// inserted carries 'R' in the first (LogRepair.h). Bytes after the last whole
// record belong to no record. Entry n is records 2n (its start) and 2n+1 (its end), paired by
// position; an entry without an end record is running and lasts until now.
#pragma once

#include <SupportDefs.h>

struct LogRecord {
	uint32 time;
	int8 kind;
	uint8 reserved[3];
};
static_assert(sizeof(LogRecord) == 8, "a log record is 8 bytes on disk");

// The size of one record on disk, as a file offset.
constexpr off_t kRecordSize = sizeof(LogRecord);

enum : int8 {
	LOG_START = 0,
	LOG_SHUTDOWN = 1,
	LOG_CRASH = 2,
};

// A record as it lies on disk, its time taken as unsigned 32-bit seconds.
LogRecord make_record(int64 time, int8 kind);
// The time of a record as it lies on disk, widened to 64 bits.
int64 record_time(const LogRecord& record);
