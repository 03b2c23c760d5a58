// The uptime log, "Uptraq.log" in the system log directory, shared by the
// recording daemon (write side) and the viewer (read side). The format is
// described in LogRecord.h.
#pragma once

#include <string>

#include <File.h>
#include <Path.h>
#include <SupportDefs.h>
#include <ctime>
#include <memory>
#include <vector>

#include "EntryFacts.h"
#include "LocalTime.h"
#include "LogHistory.h"
#include "LogRecord.h"

class BootIdentity;
struct StartPlan;

class myLogfile {
public:
	myLogfile();
	// The read side of the log file at file instead (a copy, another
	// machine's log).
	explicit myLogfile(const BPath& file);
	~myLogfile();
	myLogfile(const myLogfile&) = delete;
	myLogfile& operator=(const myLogfile&) = delete;

	// Write side, used by the daemon. It opens the log once, as its one
	// writer (LogLock.h), and keeps it open and locked until the object is
	// deleted. A failed open, write, cut or sync is reported on standard
	// error with the path and the reason, once until that step works again,
	// and the next heartbeat tries again.

	// Records the start of this boot (StartDecision.h): first mends a log
	// whose records no longer alternate (LogRepair.h), then appends a start
	// record stamped with the boot time, turning a previous run without a
	// shutdown record into a crash record stamped with the file's
	// modification time, or continues this boot's entry when the daemon is
	// restarted within the boot. Answers B_BUSY, touching nothing, when
	// another writer holds the log; B_OK, or the failure that the
	// heartbeats now retry.
	status_t WriteStart();
	// The heartbeat: sets the file's modification time to the present. When
	// the log was deleted, replaced or cut meanwhile, or the start record is
	// still to be written, it first puts this boot's start record back at
	// the log's end.
	void Touch();
	// Appends a shutdown record stamped with the present, right after this
	// boot's start record, which it writes again first when the log no
	// longer ends with it. Writes nothing when that cannot be done.
	void WriteShutdown();
	// The real-time clock was set: this boot's start record is stamped
	// anew with the boot time the clock now gives.
	void ClockWasSet();

	// The boot time: the real-time clock minus the whole seconds since boot.
	static int64 BootTime(uint32 realTimeClock, bigtime_t sinceBoot);

	// Read side, used by the viewer.

	// Reads the whole file, read-only, and again when the daemon changed its
	// end meanwhile; a missing or unreadable file, or one larger than
	// kMaxLoadSize, is an empty log (Count() -1). LoadStatus() says why.
	void LoadToRam();
	// What the last LoadToRam found: B_OK (the log is loaded, or the file is
	// empty), B_ENTRY_NOT_FOUND (no log file), B_FILE_TOO_LARGE, B_NO_MEMORY,
	// B_IO_ERROR, B_BAD_TYPE (not a regular file, or no log: LogCheck.h) or
	// the status of opening the file; B_NO_INIT before it.
	status_t LoadStatus() const { return loadStatus; }
	// Why the file loaded is no log ("record 1 has kind 123"); empty when it
	// is one or was not read.
	const std::string& NotALogReason() const { return notALog; }
	// The largest log loaded: 64 MiB, about four million boots. A larger file
	// is not this program's log, or damaged; loading it would take gigabytes
	// of charts.
	static constexpr off_t kMaxLoadSize = off_t{64} << 20;

	// The readers of LogHistory.h, the running entry lasting until the
	// clock's present at each call.

	// Entry n's start time, writing its duration; 0 when there is no entry n.
	int64 GetTimestamp(int32 n, int64* duration) const
	{
		return AtPresent().GetTimestamp(n, duration);
	}
	// The local calendar fields of entry n's start, writing its duration;
	// null (after printing "return(NULL)") when there is no entry n. The
	// fields are the calling thread's, overwritten by its next GetTm.
	struct tm* GetTm(int32 n, int64* duration) const { return AtPresent().GetTm(n, duration); }
	// The kind of entry n's end record; -1 for a running or missing entry.
	int32 GetShutdown(int32 n) const { return AtPresent().GetShutdown(n); }
	// The first record's time, or the present when nothing is loaded.
	int64 GetFirstTimestamp() const { return AtPresent().GetFirstTimestamp(); }
	// Entry n's text line (LogLines.h); null when there is no entry n or
	// size < 50. Never writes past size bytes: a smaller buffer cuts the
	// duration short.
	char* GetString(int32 n, char* buffer, uint32 size) const;
	// Whether entry n was touched by the repair of a misaligned log.
	bool IsDamaged(int32 n) const { return AtPresent().IsDamaged(n); }
	// Whether entry n is the running one, the last, without an end record.
	bool IsRunning(int32 n) const { return AtPresent().IsRunning(n); }

	// The number of records loaded: 0 before LoadToRam, -1 when it loaded
	// nothing.
	int32 Count() const { return anzahl; }
	// The number of entries, the running one included.
	int32 Entries() const { return AtPresent().Entries(); }
	const char* FilePath() const { return path.Path(); }
	// The loaded records, Count() of them, in host byte order; null when
	// nothing is loaded.
	const LogRecord* Records() const { return records; }
	// The boot facts of the loaded entries: the sidecar beside the log
	// (BootFacts.h), read when they are first asked for (FactsSource.h);
	// none when it cannot be read.
	EntryFacts Facts() const { return EntryFacts(facts, records, anzahl); }
	// Each loaded entry's kind as its records tell it (LogHistory.h); null
	// when nothing is loaded.
	const EntryKind* RecordKinds() const
	{
		return recordKinds.empty() ? nullptr : recordKinds.data();
	}
	// After LoadToRam: the facts are read on from an earlier read of the
	// sidecar (FactsReadSoFar()), only what was appended since, when it is
	// the same file.
	void ReadFactsOnFrom(FactsRead earlier)
	{
		facts.SetPath(FactsPath(), records, anzahl, std::move(earlier));
	}
	// From the next LoadToRam on, the facts are read a block of entries at
	// a time (FactsSource::ReadInBlocks): for a program on one thread.
	void ReadFactsInBlocks() { facts.ReadInBlocks(); }
	// Whether the facts were read: Facts() waits for nothing.
	bool FactsAreRead() const { return facts.IsRead(); }
	// What the read of the facts found; nothing while they were not read.
	FactsRead FactsReadSoFar() const { return facts.ReadSoFar(); }
	// The local calendar the log converts its times with, one per thread
	// (LogHistory's).
	static LocalTime& Calendar() { return LogHistory::Calendar(); }

private:
	// The sidecar for the records just loaded, to be read when asked for:
	// only their boots' facts.
	void LoadFacts();
	// The steps of the write side whose failures are reported.
	enum Step { OPEN, READ, CUT, WRITE, SYNC, TOUCH, CAP, MEND, STEP_COUNT };

	LogHistory AtPresent() const
	{
		return LogHistory(records, anzahl, static_cast<int64>(time(nullptr)))
			.WithRecordKinds(RecordKinds());
	}
	std::string FactsPath() const;
	bool InPlace() const;
	status_t OpenLog();
	status_t Reconcile();
	status_t Check();
	status_t Mend(bool* replaced);
	void Said(Step step, status_t status, const std::string& text);
	status_t Carry(const StartPlan& plan);
	void RememberStart();
	bool Failed(Step step, status_t status);
	void Succeeded(Step step) { reported[step] = B_OK; }

	int32 anzahl = 0;
	LogRecord* records = nullptr;
	std::vector<EntryKind> recordKinds;
	FactsSource facts;
	status_t loadStatus = B_NO_INIT;
	std::string notALog;
	BPath path;
	// The write side's log, open and locked from WriteStart on.
	BFile file;
	node_ref fileNode;
	int64 fileSize = 0; // its size after the last write
	int64 bootTime = 0;
	bool started = false;  // this boot's start record is in the log
	bool unsynced = false; // a change is still to be forced to the disk
	bool checked = false;  // the open log was found to alternate, or mended
	// The log stopped at its cap ends with an end record: a heartbeat then
	// stamps no run.
	bool heartbeatSafe = false;
	LogRecord start{};          // this boot's start record
	int64 remembered = -1;      // the start time the boot identity keeps
	bool stateReported = false; // its failure to keep it was said
	std::unique_ptr<BootIdentity> boot;
	status_t reported[STEP_COUNT] = {};
};
