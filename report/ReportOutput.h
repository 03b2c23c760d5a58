// Standard output carries the report and nothing else, and standard error
// only what went wrong, so that a job run from cron says nothing when all is
// well. The chart functions print their diagnostic lines on standard output
// (PrintOutput), so from the construction on, to the program's exit, file
// descriptor 1 points at /dev/null, and the report goes to a saved copy of
// the original standard output.
#pragma once

#include <string>

#include "ReportStream.h"

class ReportOutput {
public:
	ReportOutput();
	// Flushes what was printed and closes the saved copy; file descriptor 1
	// stays on /dev/null for whatever the exit still prints.
	~ReportOutput();
	ReportOutput(const ReportOutput&) = delete;
	ReportOutput& operator=(const ReportOutput&) = delete;

	// Writes all of text to the original standard output. Answers false,
	// with errno set, when that failed.
	bool Write(const std::string& text);
	// A stream into the original standard output.
	int Descriptor() const { return fReport; }

private:
	int fReport = -1;
};
