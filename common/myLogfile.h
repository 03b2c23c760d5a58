// The uptime log, "Uptraq.log" in the system log directory, shared by the
// recording daemon (write side) and the viewer (read side).
//
// File format: a headerless sequence of 8-byte records; record i at offset
// 8 * i. A record is a signed 32-bit little-endian time in seconds since
// 1970, a signed kind byte (0 start, 1 shutdown, 2 crash) and three zero
// bytes. Bytes after the last whole record belong to no record. Entry n is
// records 2n (its start) and 2n+1 (its end), paired by position; an entry
// without an end record is running and lasts until now.
#pragma once

#include <ctime>

#include "File.h"
#include "Path.h"
#include "SupportDefs.h"

struct LogRecord {
	int32 time;
	int8 kind;
	uint8 reserved[3];
};
static_assert(sizeof(LogRecord) == 8, "a log record is 8 bytes on disk");

enum : int8 {
	LOG_START = 0,
	LOG_SHUTDOWN = 1,
	LOG_CRASH = 2,
};

class myLogfile {
public:
	myLogfile();
	~myLogfile();
	myLogfile(const myLogfile&) = delete;
	myLogfile& operator=(const myLogfile&) = delete;

	// Write side, used by the daemon. Failures are silent: the disk is left
	// as it was and the next operation tries again.

	// Records the start of this boot: appends a start record stamped with
	// the boot time, turning a previous run without a shutdown record into a
	// crash record stamped with the file's modification time, or continues
	// this boot's entry when the daemon is restarted within the boot.
	void WriteStart();
	// The heartbeat: sets the file's modification time to the present.
	void Touch();
	// Appends a shutdown record stamped with the present.
	void WriteShutdown();

	// The boot time: the real-time clock minus the whole seconds since boot.
	static int32 BootTime(uint32 realTimeClock, bigtime_t sinceBoot);

	// Read side, used by the viewer.

	// Reads the whole file, read-only, and again when the daemon changed its
	// end meanwhile; a missing or unreadable file is an empty log (Count()
	// -1).
	void LoadToRam();
	// Entry n's start time, writing its duration; 0 when there is no entry n.
	int32 GetTimestamp(int32 n, int32* duration) const;
	// localtime() of entry n's start, writing its duration; null (after
	// printing "return(NULL)") when there is no entry n.
	struct tm* GetTm(int32 n, int32* duration) const;
	// The kind of entry n's end record; -1 for a running or missing entry.
	int32 GetShutdown(int32 n) const;
	// The first record's time, or the present when nothing is loaded.
	time_t GetFirstTimestamp() const;
	// Entry n's text line; null when there is no entry n or size < 50.
	// Never writes past size bytes.
	char* GetString(int32 n, char* buffer, uint32 size) const;

	// The number of records loaded: 0 before LoadToRam, -1 when it loaded
	// nothing.
	int32 Count() const { return anzahl; }
	const char* FilePath() const { return path.Path(); }

private:
	void Open();
	bool FindEntry(int32 n, int32* start, int32* duration) const;
	void WriteBuffer();

	int32 anzahl = 0;
	LogRecord* records = nullptr;
	BPath path;
	BFile file;
	LogRecord buffer{};
};
