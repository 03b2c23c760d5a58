// The runs by kernel release, from the boot facts beside the log: how often
// each release booted and crashed and how long it ran, in the order each
// release first booted, so that a release that crashes more often than the
// one before stands out.
#pragma once

#include <SupportDefs.h>
#include <nlohmann/json.hpp>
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

// The rows of log's entries, damaged ones left out; a run cut by a range
// counts from the range's start.
std::vector<KernelRow> KernelRows(const LogHistory& log);

// The name a row shows: its release, or "unknown".
std::string KernelName(const KernelRow& row);

// The table as text, under the title "kernels":
//   kernels
//     release   boots  crashes  crash rate  average run  first boot           last boot
//     6.1.0-10      2        1     50.00 %      0:35:00  2000-01-01 01:00:00  2000-01-02 00:00:00
std::string KernelText(const std::vector<KernelRow>& rows);
// The table as an HTML section.
std::string KernelHtml(const std::vector<KernelRow>& rows);
// The table as a JSON array of objects:
//   {"kernel": "6.1.0-10", "boots": 2, "crashes": 1, "crash_percent": 50,
//    "average_run_seconds": 2100, "first_boot": "...", "last_boot": "..."}
// ("kernel" null for the unknown release).
nlohmann::ordered_json KernelJson(const std::vector<KernelRow>& rows);
