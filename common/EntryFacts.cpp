/*
 * Finds the facts of an entry by the time of its start record. LogEntry first turns the caller's
 * number into the whole log's, through fEntries when a range was kept; Of and AsleepWithin then
 * ask the source if there is one, else the table.
 */
#include "EntryFacts.h"

// The whole log's entry that entry n is; -1 when there is none.
int32 EntryFacts::LogEntry(int32 n) const
{
	if (!Any() || n < 0)
		return -1;
	if (fEntries != nullptr && static_cast<size_t>(n) >= fEntries->size())
		return -1;
	const int64 first
		= static_cast<int64>(fEntries != nullptr ? (*fEntries)[static_cast<size_t>(n)] : n) * 2;
	// An entry's start record is at twice its number: of 5 records, entry 2 (record 4) exists
	// without an end, entry 3 does not.
	return first < fCount ? static_cast<int32>(first / 2) : -1;
}

const BootFacts* EntryFacts::Of(int32 n) const
{
	const int32 entry = LogEntry(n);
	if (entry < 0)
		return nullptr;
	const int64 start = fRecords[static_cast<size_t>(entry) * 2].time;
	return fSource != nullptr ? fSource->Find(start, entry) : fTable->Find(start);
}

int64 EntryFacts::AsleepWithin(int32 n, int64 from, int64 to) const
{
	const int32 entry = LogEntry(n);
	if (entry < 0)
		return 0;
	const int64 start = fRecords[static_cast<size_t>(entry) * 2].time;
	if (fSource != nullptr)
		return fSource->AsleepWithin(start, entry, from, to);
	const BootFacts* facts = fTable->Find(start);
	return facts != nullptr ? facts->AsleepWithin(from, to) : 0;
}
