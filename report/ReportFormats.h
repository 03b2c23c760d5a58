// The report's formats, one row each: the option that chooses it, what it
// needs of the chart model and the writer that makes the report of it. A new
// format is one writer and one row.
#pragma once

#include <string>
#include <vector>

#include "ChartModel.h"
#include "ReportOptions.h"
#include "UptimeSummary.h"

class LogHistory;
class myLogfile;
class ReportStream;

// What a writer reads: the options, the loaded log file, the log limited to
// the range, its summary over the range and the windows read for the
// format, in slot order.
struct ReportInput {
	const ReportOptions& options;
	const myLogfile& file;
	const LogHistory& log;
	const UptimeSummary& summary;
	const std::vector<WindowReading>& windows;
};

// The options beside the format's own that a format takes.
enum : uint32 {
	kTakesList = 1,
	kTakesTimelines = 2,
	kTakesRange = 4,
	kTakesKernels = 8,
	kTakesAwake = 16,
	kTakesTop = 32,
	kTakesAt = 64,
};

struct FormatSpec {
	ReportFormat format;
	// The option that chooses the format; null for the text report, the
	// default.
	const char* option;
	// The file the format writes, given with its option; null: it writes to
	// standard output.
	std::string ReportOptions::*file;
	uint32 takes;
	// Whether the format needs the window of that role read.
	bool (*needs)(const ReportOptions& options, WindowRole role);
	void (*write)(const ReportInput& input, ReportStream& out);
};

const std::vector<FormatSpec>& FormatTable();
// The windows of the slot table that format needs, read from log in slot
// order.
std::vector<WindowReading> WindowsFor(const FormatSpec& format, const ReportOptions& options,
	const LogHistory& log);
// The windows for which wanted holds, read from log in slot order; with
// options.awake the charts that spread time read the awake history
// (AwakeHistory.h).
std::vector<WindowReading> ReadWindows(const ReportOptions& options, const LogHistory& log,
	bool (*wanted)(const ReportOptions& options, WindowRole role));
const FormatSpec& FormatSpecOf(ReportFormat format);
// The row chosen by option ("--csv"); null when option chooses no format.
const FormatSpec* FormatOfOption(const std::string& option);
