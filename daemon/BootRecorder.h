// This boot's facts in the sidecar beside the log (BootFacts.h): its boot
// id and kernel release, and each sleep the machine wakes from. They are
// kept here, in seconds since boot, and written under the time of the
// boot's start record as the log holds it, so that a start re-stamped after
// a clock step takes its sleeps along. The daemon uses it only while it is
// the log's writer.
#pragma once

#include <string>
#include <vector>

#include "BootFactsWriter.h"
#include "SleepWatch.h"

class BootRecorder {
public:
	explicit BootRecorder(const char* logPath);

	// The log's start record was written or stamped anew: it is read back
	// as the key, and the sidecar given what it lacks.
	void StartWritten();
	// Looks at the clocks, then gives the sidecar what it lacks. Answers
	// whether a sleep ended since the last look. Without a sleep, and with
	// nothing left to write, it makes no system call.
	bool Beat();

private:
	bool ReadStart();
	void Flush();

	std::string fLogPath;
	BootFactsWriter fWriter;
	SleepWatch fWatch;
	std::string fBootId;
	std::string fKernel;
	std::vector<BootSleep> fSleeps;
	int64 fStart = -1;         // the start record's time; -1 while unknown
	int64 fWrittenStart = -1;  // the key the sidecar holds this boot under
	size_t fWrittenSleeps = 0; // the sleeps it holds under that key
};
