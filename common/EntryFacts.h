// The boot facts (BootFacts.h) of a history's entries, found by the time of
// each entry's start record. A history limited to a range (RecordsWithin)
// starts its first entry at the range's start, not at the boot's, and leaves
// out the entries outside the range: its facts are those of the whole log's
// entries it kept (ForEntries).
#pragma once

#include <SupportDefs.h>

#include "BootFacts.h"
#include "FactsSource.h"
#include "LogRecord.h"

#include <vector>

class EntryFacts {
public:
	// No facts for any entry.
	EntryFacts() = default;
	// The facts in table of the entries of count records (the log's, in
	// host byte order); table and records stay the caller's.
	EntryFacts(const BootFactsTable& table, const LogRecord* records, int32 count)
		: fTable(&table),
		  fRecords(records),
		  fCount(records != nullptr ? count : 0)
	{
	}
	// The same, the facts read from source when first asked for.
	EntryFacts(const FactsSource& source, const LogRecord* records, int32 count)
		: fSource(&source),
		  fRecords(records),
		  fCount(records != nullptr ? count : 0)
	{
	}
	// The same facts for the history whose entry n is entry entries[n] here
	// (the entries a range kept, RecordsWithin); entries stays the caller's.
	EntryFacts ForEntries(const std::vector<int32>& entries) const
	{
		EntryFacts facts = *this;
		facts.fEntries = &entries;
		return facts;
	}

	// Whether the sidecar gave facts of any boot at all; without them every
	// output is as it is without a sidecar.
	bool Any() const
	{
		if (fSource != nullptr)
			return fSource->Any();
		return fTable != nullptr && fTable->Count() > 0;
	}
	// The facts of entry n; null when there are none.
	const BootFacts* Of(int32 n) const;
	// The seconds entry n slept between from and to; 0 without facts.
	int64 AsleepWithin(int32 n, int64 from, int64 to) const;

private:
	int32 LogEntry(int32 n) const;

	const FactsSource* fSource = nullptr;
	const BootFactsTable* fTable = nullptr;
	const LogRecord* fRecords = nullptr;
	int32 fCount = 0;
	const std::vector<int32>* fEntries = nullptr;
};
