#include "ReportLog.h"

#include "LogRuns.h"
#include "myLogfile.h"

std::string ReportLog::Load(const ReportOptions& options, const LogSource& source, int64 now)
{
	fFile = source.Log();
	fFile->LoadToRam();
	if (std::string reason = source.LoadProblem(*fFile); !reason.empty())
		return reason;
	fFactsTable.Load(boot_facts_path(fFile->FilePath()));
	fWhole = LogHistory::Of(*fFile, now);
	fHistory = fWhole;
	int32 firstEntry = 0;
	if (options.hasSince || options.hasUntil) {
		const int64 until = options.hasUntil && options.until < now ? options.until : now;
		fWithin = RecordsWithin(fWhole, options.hasSince ? options.since : INT64_MIN, until,
			&firstEntry);
		fHistory = LogHistory(fWithin.data(), static_cast<int32>(fWithin.size()), until);
	}
	fFacts = EntryFacts(fFactsTable, fWhole, firstEntry);
	fHistory = fHistory.WithFacts(&fFacts);
	fSummary = options.hasSince ? SummarizeLog(fHistory, options.since, fHistory.Now())
								: SummarizeLog(fHistory);
	return {};
}
