// The log a report is made of: loaded from its source, limited to the
// options' range and read against the range's end, with its summary.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "HistoryWithin.h"
#include "LogHistory.h"
#include "LogSource.h"
#include "ReportOptions.h"
#include "UptimeSummary.h"

class ReportLog {
public:
	// Answers why the log could not be loaded, or an empty text; now is the
	// present the report is made at.
	std::string Load(const ReportOptions& options, const LogSource& source, int64 now);

	const myLogfile& File() const { return *fFile; }
	// The log within the range, read as of the range's end; without a range
	// the log itself, read as of now.
	const LogHistory& History() const { return fHistory; }
	const UptimeSummary& Summary() const { return fSummary; }

private:
	std::unique_ptr<myLogfile> fFile;
	std::unique_ptr<HistoryWithin> fWithin;
	LogHistory fHistory{nullptr, 0, 0};
	UptimeSummary fSummary;
};
