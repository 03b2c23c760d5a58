/*
 * Builds the view of a loaded log and holds one calendar for each thread.
 */
#include "LogHistory.h"

#include "myLogfile.h"

LogHistory LogHistory::Of(const myLogfile& log, int64 now)
{
	return LogHistory(log.Records(), log.Count(), now)
		.WithFacts(log.Facts())
		.WithRecordKinds(log.RecordKinds());
}

LocalTime& LogHistory::Calendar()
{
	static thread_local LocalTime calendar;
	return calendar;
}
