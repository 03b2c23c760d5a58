// The loaded log's entries read against a present given by the caller: the
// running entry lasts until that present, not until the clock's. The charts,
// the summary and the report read the log through it, so that a report up to
// an earlier time is the log as it stood then. A view: the records stay the
// owner's (a loaded myLogfile, or records made from one). myLogfile's own
// readers are this view at the clock's present.
#pragma once

#include <SupportDefs.h>
#include <cstring>
#include <ctime>
#include <endian.h>

#include "EntryFacts.h"
#include "LocalTime.h"
#include "LogRecord.h"
#include "LogRepair.h"
#include "ProgramOutput.h"

class myLogfile;
enum class EntryKind : int8;

class LogHistory {
public:
	// records in host byte order, as a loaded myLogfile holds them; count
	// records (0 or -1: none).
	LogHistory(const LogRecord* records, int32 count, int64 now)
		: fRecords(records),
		  fCount(records != nullptr ? count : 0),
		  fNow(now)
	{
	}
	// With the log's boot facts.
	static LogHistory Of(const myLogfile& log, int64 now);

	int64 Now() const { return fNow; }
	int32 Count() const { return fCount; }
	// The number of entries, the running one included.
	int32 Entries() const
	{
		return fCount > 0 ? static_cast<int32>((static_cast<int64>(fCount) + 1) / 2) : 0;
	}
	// Whether entry n is the running one, the last, without an end record.
	bool IsRunning(int32 n) const { return n >= 0 && static_cast<int64>(n) * 2 == fCount - 1; }
	// Whether there is an entry n.
	bool HasEntry(int32 n) const { return n >= 0 && static_cast<int64>(n) * 2 < fCount; }

	// Times and durations are answered in 64 bits. A duration is the end
	// (the end record's time, or the present for the running entry) minus
	// the start, negative when the end lies before the start.

	// Entry n's start, writing its duration; 0 when there is no entry n.
	int64 GetTimestamp(int32 n, int64* duration) const
	{
		if (!HasEntry(n))
			return 0;
		const int64 first = static_cast<int64>(n) * 2;
		const int64 start = fRecords[first].time;
		*duration = (first == fCount - 1 ? fNow : int64{fRecords[first + 1].time}) - start;
		return start;
	}
	// The local calendar fields of entry n's start; null (after printing
	// "return(NULL)") when there is no entry n. The calling thread's fields,
	// overwritten by its next call.
	struct tm* GetTm(int32 n, int64* duration) const
	{
		static thread_local struct tm startFields;
		const int64 start = GetTimestamp(n, duration);
		if (!HasEntry(n)) {
			PrintOutput("return(NULL)\n");
			return nullptr;
		}
		if (!Calendar().Convert(start, &startFields))
			startFields = {};
		return &startFields;
	}
	// The kind of entry n's end record; -1 for a running or missing entry.
	int32 GetShutdown(int32 n) const
	{
		if (n < 0 || static_cast<int64>(n) * 2 + 1 >= fCount)
			return -1;
		return fRecords[static_cast<int64>(n) * 2 + 1].kind;
	}
	// Whether entry n's times say nothing sure: the repair of a misaligned
	// log (LogRepair.h) inserted its start or its end record, a record of it
	// is not one this program writes (IsLogRecord), or its records stand
	// where the other kind belongs (a misaligned log not mended). Readers
	// show it as damaged and leave it out of the figures; false when there
	// is no entry n.
	bool IsDamaged(int32 n) const
	{
		if (!HasEntry(n))
			return false;
		// The kind and reserved bytes as one word: a start record's are all
		// zero, an end record's the kind alone, 1 or 2 (IsLogRecord, and no
		// repair's mark).
		const int64 first = static_cast<int64>(n) * 2;
		if (KindWord(fRecords[first]) != LOG_START)
			return true;
		if (first + 1 >= fCount)
			return false;
		const uint32 end = KindWord(fRecords[first + 1]);
		return end != LOG_SHUTDOWN && end != LOG_CRASH;
	}
	// Entry n's start, for one that is there (HasEntry).
	int64 StartTime(int32 n) const { return fRecords[static_cast<int64>(n) * 2].time; }
	// Each entry's kind as its records alone tell it (EntryKind.h), the
	// present aside, as the log's load found them; null when the records
	// are not a loaded log's (they are read again then).
	const EntryKind* RecordKinds() const { return fRecordKinds; }
	LogHistory WithRecordKinds(const EntryKind* kinds) const
	{
		LogHistory copy = *this;
		copy.fRecordKinds = kinds;
		return copy;
	}
	// The time of entry n's end record; only for an entry that has one.
	int64 EndRecordTime(int32 n) const { return fRecords[static_cast<int64>(n) * 2 + 1].time; }
	// The first record's time, or the present when there is none.
	int64 GetFirstTimestamp() const { return fCount < 1 ? fNow : int64{fRecords[0].time}; }
	// Where the span of the figures begins, whose days the chart averages
	// count: the first record's time, or a later moment the caller gave (a
	// range's start, where the range's first run starts later).
	int64 SpanStart() const { return fHasSpanStart ? fSpanStart : GetFirstTimestamp(); }
	LogHistory WithSpanStart(int64 start) const
	{
		LogHistory copy = *this;
		copy.fHasSpanStart = true;
		copy.fSpanStart = start;
		return copy;
	}

	// The local calendar the log's times are converted with, one per thread,
	// so that each day is learnt once for all the charts on that thread.
	static LocalTime& Calendar();

	// The boot facts of the entries (the sidecar's); none unless given.
	const EntryFacts& Facts() const { return fFacts; }
	LogHistory WithFacts(const EntryFacts& facts) const
	{
		LogHistory copy = *this;
		copy.fFacts = facts;
		return copy;
	}

private:
	static uint32 KindWord(const LogRecord& record)
	{
		uint32 word;
		std::memcpy(&word, &record.kind, sizeof word);
		return le32toh(word);
	}

	const LogRecord* fRecords;
	int32 fCount;
	int64 fNow;
	bool fHasSpanStart = false;
	int64 fSpanStart = 0;
	EntryFacts fFacts;
	const EntryKind* fRecordKinds = nullptr;
};

// After the class, which myLogfile's readers use: whoever reads a loaded log
// through Of() has its class as well.
#include "myLogfile.h"
