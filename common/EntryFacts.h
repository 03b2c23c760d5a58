// The boot facts (BootFacts.h) of a history's entries. A history limited to
// a range (RecordsWithin) starts its first entry at the range's start, not
// at the boot's; the facts are found through the whole log's entry instead.
#pragma once

#include <SupportDefs.h>

#include "BootFacts.h"

class LogHistory;

class EntryFacts {
public:
	// No facts for any entry.
	EntryFacts() = default;
	// The facts of table for the history whose entry n is entry
	// firstEntry + n of whole. The table and whole stay the caller's.
	EntryFacts(const BootFactsTable& table, const LogHistory& whole, int32 firstEntry = 0)
		: fTable(&table), fWhole(&whole), fFirstEntry(firstEntry)
	{
	}

	// Whether the sidecar gave facts of any boot at all; without them every
	// output is as it is without a sidecar.
	bool Any() const { return fTable != nullptr && fTable->Count() > 0; }
	// The facts of entry n; null when there are none.
	const BootFacts* Of(int32 n) const;
	// The seconds entry n slept between from and to; 0 without facts.
	int64 AsleepWithin(int32 n, int64 from, int64 to) const;

private:
	const BootFactsTable* fTable = nullptr;
	const LogHistory* fWhole = nullptr;
	int32 fFirstEntry = 0;
};
