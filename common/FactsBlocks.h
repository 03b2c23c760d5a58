// A log's boot facts (BootFacts.h) read from the sidecar a block of
// entries at a time, for a program that walks the log's entries in order,
// forward or back, a few times: what it holds is a block's facts and a
// bound per block, not a table of every boot. The sidecar is scanned once
// when opened: its lines must come in the log's order, as the daemon
// appends them (a boot's lines after those of the boots before it), in at
// most kMaxRuns runs (an import appends the facts of earlier boots, one
// run more), and the log's starts must rise; otherwise the caller reads a
// table instead.
// Lines appended after the scan are not read: every walk sees the same
// facts. Not for use from several threads at once.
#pragma once

#include <File.h>
#include <SupportDefs.h>
#include <cstdint>
#include <string>
#include <vector>

#include "BootFacts.h"
#include "LogRecord.h"

class FactsBlocks {
public:
	// Entries a block holds.
	static constexpr int32 kBlock = 256;
	// Runs of lines in the log's order the sidecar may be made of.
	static constexpr size_t kMaxRuns = 8;

	// Scans the sidecar at path for the count records of the log (in host
	// byte order; they stay the caller's). false when its lines or the
	// log's starts are out of order; a missing, unreadable or oversized
	// sidecar gives no facts.
	bool Open(const std::string& path, const LogRecord* records, int32 count);

	// Whether the sidecar gave facts of any of the log's boots, or of a boot
	// after its last, as a table keeping only the log's boots does.
	bool Any() const { return fAny; }
	// The facts of entry n; null when there are none. They stay valid
	// while the entries asked for next lie in the same block or the one
	// asked for just before it.
	const BootFacts* Of(int32 n);
	// The seconds entry n slept between from and to; 0 without facts. A
	// block read for this alone reads only its sleeps.
	int64 AsleepWithin(int32 n, int64 from, int64 to);

private:
	struct Block {
		int32 first = -1; // its first entry; -1 when it holds none
		bool sleepsOnly = false;
		std::vector<BootFacts> facts;
		std::vector<bool> known;
	};

	int64 StartOf(int32 n) const { return fRecords[static_cast<size_t>(n) * 2].time; }
	// The entry that starts at start, looked for at *hint first and then
	// searched; -1 when none does.
	int32 EntryOf(int64 start, int32* hint) const;
	// The cached block that holds entry n, read now when none does (only
	// its sleeps, with sleepsOnly) or when it lacks the texts asked for.
	const Block& BlockOf(int32 n, bool sleepsOnly);
	void Read(int32 block, bool sleepsOnly, Block* into);

	BFile fFile;
	const LogRecord* fRecords = nullptr;
	int32 fEntries = 0;
	// Per run, block b's lines lie from bounds[b] to bounds[b + 1] (a
	// sidecar is no larger than 64 MiB).
	std::vector<std::vector<uint32>> fBounds;
	bool fAny = false;
	Block fBlocks[2];
	int fLastUsed = 0;
};
