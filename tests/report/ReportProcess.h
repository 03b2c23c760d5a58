// The real uptraq-report run as a child process, its output captured.
#pragma once

#include <string>
#include <vector>

struct ReportRun {
	int status = -1; // the exit status, or 128 + signal
	std::string out;
	std::string err;
};

// Runs the program with arguments, the current environment plus extra
// ("NAME=value" entries override), and no standard input; waits for it.
// With stdoutPath its standard output goes to that file and is not captured.
ReportRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
	const std::vector<std::string>& extra = {}, const std::string& stdoutPath = "");

// Counts the lines of text.
int LineCount(const std::string& text);
