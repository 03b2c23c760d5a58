/*
 * Loads the log, cuts it to the range asked for and sums up what is left. Load must have run
 * before File(), which dereferences a pointer that is null until then.
 */
#include "ReportLog.h"

#include "myLogfile.h"

std::string ReportLog::Load(const ReportOptions& options, const LogSource& source, int64 now)
{
	fFile = source.Log();
	fFile->ReadFactsInBlocks();
	fFile->LoadToRam();
	if (std::string reason = source.LoadProblem(*fFile); !reason.empty())
		return reason;
	fHistory = LogHistory::Of(*fFile, now);
	if (options.hasSince || options.hasUntil) {
		// An end after the present is drawn back to it: with now 1000, an until of 1500 gives
		// 1000.
		const int64 until = options.hasUntil && options.until < now ? options.until : now;
		fWithin = std::make_unique<HistoryWithin>(fHistory,
			options.hasSince ? options.since : INT64_MIN, until);
		fHistory = fWithin->History();
	}
	// A range that begins before the log's first record begins there.
	fSummary = options.hasSince ? SummarizeLog(fHistory, fHistory.SpanStart(), fHistory.Now())
								: SummarizeLog(fHistory);
	if (options.hasSince && options.since < fHistory.SpanStart())
		fSummary.recordedSince = fHistory.SpanStart();
	return {};
}
