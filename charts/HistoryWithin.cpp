#include "HistoryWithin.h"

#include <algorithm>

#include "LogRuns.h"

HistoryWithin::HistoryWithin(const LogHistory& log, int64 since, int64 until)
{
	int32 firstEntry = 0;
	fRecords = RecordsWithin(log, since, until, &firstEntry);
	const int64 recorded = log.Count() > 0 ? std::max(since, log.GetFirstTimestamp()) : since;
	// The range's first run may start at the range: its facts are its
	// boot's.
	fHistory = LogHistory(fRecords.data(), static_cast<int32>(fRecords.size()), until)
				   .WithFacts(log.Facts().From(firstEntry))
				   .WithSpanStart(std::min(recorded, until));
}
