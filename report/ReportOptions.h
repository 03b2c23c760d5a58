// The command line of uptraq-report.
#pragma once

#include <SupportDefs.h>
#include <string>

// The report's formats; each is one row of the format table (ReportFormats.h).
enum class ReportFormat { Text, Summary, Csv, Json, Html, Metrics };

struct ReportOptions {
	ReportFormat format = ReportFormat::Text;
	// Adds the log's runs (the text report: the log window's lines).
	bool list = false;
	// Adds the timelines to the text report.
	bool timelines = false;
	// Adds the table by kernel release (KernelReport.h).
	bool kernels = false;
	// The charts spread only the time awake (AwakeHistory.h).
	bool awake = false;
	// Adds the top longest runs (TopRuns.h); 0 for none.
	int32 top = 0;
	// Adds the machine's state at a moment (StateAt.h).
	bool hasAt = false;
	int64 at = 0;
	// The runs of --list newest first, and only the last of them (0: all).
	bool newest = false;
	int32 last = 0;
	// The range reported, [since, until), in seconds since 1970; without a
	// bound from the first record, or to the present.
	bool hasSince = false;
	int64 since = 0;
	bool hasUntil = false;
	int64 until = 0;
	// Where --html writes its page.
	std::string htmlFile;
	// Where the chart pictures go; empty for none.
	std::string pngDirectory;
	// The picture size; 0 x 0 draws each chart at a size that fits it.
	int32 width = 0;
	int32 height = 0;
	// The log to read; empty for this machine's log.
	std::string logFile;
	bool help = false;
	bool version = false;
};

// The outcome of parsing: options, or a one-line reason why the command line
// is not usable.
struct ParsedOptions {
	ReportOptions options;
	std::string error;

	bool Ok() const { return error.empty(); }
};

// The largest picture side --size accepts, and the largest area: a picture
// stays well within what one allocation can hold.
constexpr int32 kMaxImageSide = 16384;
constexpr int64 kMaxImagePixels = int64(1) << 25;

ParsedOptions ParseOptions(int argc, const char* const* argv);

// "WxH" as two positive numbers within the limits above; false otherwise.
bool ParseSize(const std::string& text, int32* width, int32* height);

// The usage text shown by --help and after a command-line error.
const char* UsageText();
