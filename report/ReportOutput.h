// Standard output carries the report and nothing else. The viewer's windows
// print their diagnostic lines with printf, so for the program's whole run
// file descriptor 1 points at standard error, and the report goes to a saved
// copy of the original standard output.
#pragma once

#include <string>

class ReportOutput {
public:
	ReportOutput();
	// Points file descriptor 1 back at the original standard output.
	~ReportOutput();
	ReportOutput(const ReportOutput&) = delete;
	ReportOutput& operator=(const ReportOutput&) = delete;

	// Writes all of text to the original standard output. Answers false,
	// with errno set, when that failed.
	bool Write(const std::string& text);

private:
	int fReport = -1;
};
