#include "EntryFacts.h"

const BootFacts* EntryFacts::Of(int32 n) const
{
	if (!Any() || n < 0)
		return nullptr;
	if (fEntries != nullptr && static_cast<size_t>(n) >= fEntries->size())
		return nullptr;
	const int64 first
		= static_cast<int64>(fEntries != nullptr ? (*fEntries)[static_cast<size_t>(n)] : n) * 2;
	if (first >= fCount)
		return nullptr;
	const int64 start = fRecords[first].time;
	if (fSource != nullptr)
		return fSource->Find(start, static_cast<int32>(first / 2));
	return fTable->Find(start);
}

int64 EntryFacts::AsleepWithin(int32 n, int64 from, int64 to) const
{
	const BootFacts* facts = Of(n);
	return facts != nullptr ? facts->AsleepWithin(from, to) : 0;
}
