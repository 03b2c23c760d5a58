/*
 * Turns the order and limit asked for into a walk over entry numbers.
 */
#include "RunList.h"

#include "LogHistory.h"

RunList ListedRuns(const LogHistory& log, bool newest, int32 last)
{
	const int32 entries = log.Entries();
	const int32 first = last > 0 && last < entries ? entries - last : 0;
	return RunList{log, ListedEntries(first, entries - first, newest)};
}
