// The runs by kernel release, from the boot facts beside the log: how often
// each release booted and crashed and how long it ran, in the order each
// release first booted, so that a release that crashes more often than the
// one before stands out. The report's kernel table and the chart of crashes
// per kernel both read these rows.
#pragma once

#include <SupportDefs.h>
#include <string>
#include <vector>

class LogHistory;

struct KernelRow {
	// The release ("uname -r"); empty for the boots whose release is not
	// known (no facts, or facts without one).
	std::string kernel;
	int64 boots = 0;
	// Of the boots, those ended by a crash record.
	int64 crashes = 0;
	// crashes as percent of boots.
	double crashPercent = 0;
	// Over the runs, the running one up to the history's present.
	int64 averageRunSeconds = 0;
	// The first and the last of the boots' starts.
	int64 firstBoot = 0;
	int64 lastBoot = 0;
};

// The rows of log's entries that KindOf counts (damaged and future ones are
// left out); a run cut by a range counts from the range's start.
std::vector<KernelRow> KernelRows(const LogHistory& log);

// The name a row shows: its release, or "unknown".
std::string KernelName(const KernelRow& row);
