// A log's boot facts (BootFacts.h), read from its sidecar the first time
// they are asked for rather than with the log: most outputs never ask, and
// a program that shows them first can go on meanwhile. The first caller
// reads, on whichever thread; one asking meanwhile waits for that read.
// Only the facts of the log's boots are kept. Read on from an earlier read
// of the same sidecar (the same file, no shorter) for a log of the same
// boots (the same number of records, the same first and last start), only
// what was appended since is read; the earlier table is shared when
// nothing was. A log with another boot is read whole: lines of a boot the
// earlier log did not hold yet were passed over.
#pragma once

#include <Node.h>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "BootFacts.h"
#include "FactsBlocks.h"
#include "LogRecord.h"

struct FactsRead {
	std::shared_ptr<const BootFactsTable> table; // null before a read
	node_ref node;                               // the sidecar read
	off_t end = 0;                               // where its last whole line ends
	// The log's boots: its number of records, its first and last start.
	int32 records = 0;
	int64 firstStart = -1;
	int64 lastStart = -1;
};

class FactsSource {
public:
	// The facts of the sidecar at path (none when empty) for the count
	// records of the log (in host byte order; they stay the caller's), read
	// on from earlier when that was a read of the same file for this log.
	void SetPath(std::string path, const LogRecord* records, int32 count, FactsRead earlier = {});
	// From the next SetPath on, the facts are read a block of entries at a
	// time (FactsBlocks.h) where the sidecar's lines are in the log's order,
	// and as a table only where they are not: for a program on one thread
	// that walks the entries in order, the report or the metrics.
	void ReadInBlocks() { fInBlocks = true; }

	// The facts, read now when they were not yet.
	const BootFactsTable& Table() const;
	// Whether the sidecar gave facts of any boot at all.
	bool Any() const;
	// The facts of entry n, which starts at start; null when there are
	// none. Read in blocks, they stay valid as FactsBlocks::Of tells.
	const BootFacts* Find(int64 start, int32 n) const;
	// The seconds entry n, which starts at start, slept between from and
	// to; 0 without facts.
	int64 AsleepWithin(int64 start, int32 n, int64 from, int64 to) const;
	// Whether they were read: Table() answers at once.
	bool IsRead() const { return fTable.load(std::memory_order_seq_cst) != nullptr; }
	// What the read found, to go on from at the next; nothing (a null
	// table) while the facts were not read yet.
	FactsRead ReadSoFar() const;

private:
	void ReadNow() const;
	// In blocks: whether the sidecar is read in blocks, opened now when it
	// was not yet.
	bool Blocked() const;

	std::string fPath;
	const LogRecord* fRecords = nullptr;
	int32 fCount = 0;
	FactsRead fEarlier;
	mutable std::mutex fLock;
	mutable std::atomic<const BootFactsTable*> fTable{nullptr};
	mutable FactsRead fRead;
	bool fInBlocks = false;
	mutable bool fBlocksOpened = false;
	mutable bool fBlocksOpen = false;
	mutable FactsBlocks fBlocks;
};
