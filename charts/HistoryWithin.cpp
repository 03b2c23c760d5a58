/*
 * Builds a second history from the records and facts a range keeps.
 */
#include "HistoryWithin.h"

#include <algorithm>

#include "LogRuns.h"

HistoryWithin::HistoryWithin(const LogHistory& log, int64 since, int64 until)
{
	fRecords = RecordsWithin(log, since, until, &fEntries);
	// An empty log has no first record to ask for, so since stands in.
	const int64 recorded = log.Count() > 0 ? std::max(since, log.GetFirstTimestamp()) : since;
	// A run the range cut keeps its boot's facts.
	fHistory = LogHistory(fRecords.data(), static_cast<int32>(fRecords.size()), until)
				   .WithFacts(log.Facts().ForEntries(fEntries))
				   .WithSpanStart(std::min(recorded, until));
}
