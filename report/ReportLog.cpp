/*
 * Loads the log, cuts it to the asked range and sums it up. A load problem ends the work before
 * history and summary are set.
 */
#include "ReportLog.h"

#include "LogRuns.h"
#include "myLogfile.h"

std::string ReportLog::Load(const ReportOptions& options, const LogSource& source, int64 now)
{
	fFile = source.Log();
	fFile->LoadToRam();
	if (std::string reason = source.LoadProblem(*fFile); !reason.empty())
		return reason;
	fHistory = LogHistory::Of(*fFile, now);
	if (options.hasSince || options.hasUntil) {
		// An until after now is lowered to now, so the history is not read as of the future.
		const int64 until = options.hasUntil && options.until < now ? options.until : now;
		int32 firstEntry = 0;
		fWithin = RecordsWithin(fHistory, options.hasSince ? options.since : INT64_MIN, until,
			&firstEntry);
		// The range's first run may start at the range: its facts are its
		// boot's.
		fHistory = LogHistory(fWithin.data(), static_cast<int32>(fWithin.size()), until)
			.WithFacts(fHistory.Facts().From(firstEntry));
	}
	fSummary = options.hasSince ? SummarizeLog(fHistory, options.since, fHistory.Now())
								: SummarizeLog(fHistory);
	return {};
}
