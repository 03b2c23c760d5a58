#include "RunList.h"

#include <algorithm>

#include "LogHistory.h"

RunList ListedRuns(const LogHistory& log, bool newest, int32 last)
{
	const int32 entries = log.Entries();
	const int32 first = last > 0 && last < entries ? entries - last : 0;
	RunList list{log, {}};
	list.entries.reserve(static_cast<size_t>(entries - first));
	for (int32 n = first; n < entries; n++)
		list.entries.push_back(n);
	if (newest)
		std::reverse(list.entries.begin(), list.entries.end());
	return list;
}
