// The program's lines on standard output, and their capture on a thread that
// computes ahead of time: what it would have printed is kept, to be printed
// when the program reaches the point that would have printed it, so that the
// lines keep their order.
#pragma once

#include <string>

// As printf(), to standard output, or into the capture of the calling thread.
void PrintOutput(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Whether PrintOutput() outside a capture reaches standard output (at the
// start, it does); a program whose standard output carries data turns it off.
void SetPrintOutput(bool on);

// While one lives, its thread's PrintOutput() goes into it. One per thread.
class CapturedOutput {
public:
	CapturedOutput();
	~CapturedOutput();
	CapturedOutput(const CapturedOutput&) = delete;
	CapturedOutput& operator=(const CapturedOutput&) = delete;

	// What was captured so far, emptying the capture.
	std::string Take();

private:
	friend void PrintOutput(const char* format, ...);
	std::string fText;
};

// Flushes standard output and tells whether everything written to it got
// out; when not, says so on standard error as "program: cannot write: ...".
// A program whose output is all it does then exits 1.
bool OutputWritten(const char* program);
