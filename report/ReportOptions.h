// The command line of uptraq-report.
#pragma once

#include <string>

#include "SupportDefs.h"

enum class ReportFormat { Text, Csv, Metrics };

struct ReportOptions {
	ReportFormat format = ReportFormat::Text;
	// Adds the log window's lines to the text or CSV report.
	bool list = false;
	// Where the window pictures go; empty for none.
	std::string pngDirectory;
	// The picture size; 0 x 0 renders each window at its default frame.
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
