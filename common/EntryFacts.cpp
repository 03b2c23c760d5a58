#include "EntryFacts.h"

#include "LogHistory.h"

const BootFacts* EntryFacts::Of(int32 n) const
{
	if (!Any() || n < 0 || n > fWhole->Entries() - 1 - fFirstEntry)
		return nullptr;
	int64 duration = 0;
	return fTable->Find(fWhole->GetTimestamp(fFirstEntry + n, &duration));
}

int64 EntryFacts::AsleepWithin(int32 n, int64 from, int64 to) const
{
	const BootFacts* facts = Of(n);
	return facts != nullptr ? facts->AsleepWithin(from, to) : 0;
}
