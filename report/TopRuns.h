// The longest runs, ranked, and where the running run stands among them:
// its rank and how long it still has to run to take the next place.
#pragma once

#include <SupportDefs.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "EntryKind.h"
#include "LogRuns.h"

class LogHistory;

struct RankedRun {
	// 1 for the longest.
	int32 rank = 0;
	int32 entry = -1;
	EntryKind kind = EntryKind::Shutdown;
	LogRun run;
};

struct TopRuns {
	// The longest runs, longest first; of equal ones the earlier first, so
	// that a run takes a place only by lasting longer than its holder.
	std::vector<RankedRun> runs;
	// The runs ranked: the entries that count in the figures (Counts).
	int32 ranked = 0;
	// The running run, when there is one and it is not damaged.
	bool hasRunning = false;
	RankedRun running;
	// The seconds the running run has still to run to pass the run ranked
	// above it; 0 when it is the longest.
	int64 secondsToNextPlace = 0;
};

// The count longest of log's runs (the running one up to log's present).
TopRuns TopRunsOf(const LogHistory& log, int32 count);

// Under the title "top N runs", a line per run: rank, start, length, end
// kind and, with facts, kernel; the running run marked "->", also below the
// others when it is not among them; then where it stands:
//   top 2 runs
//     rank  start                length       end
//        1  2000-01-05 00:00:00  2d 00:00:00  shutdown
//     -> 2  2000-01-08 00:00:00  1d 00:00:00  running
//   running run: rank 2 of 4, 1d 00:00:01 to pass rank 1
std::string TopRunsText(const LogHistory& log, const TopRuns& top);
// {"runs": [{"rank", "start", "end", "duration_seconds", "end_kind",
// "kernel", "running"}], "ranked": n, "running": {"rank",
// "seconds_to_next_place"} or null}; times as in the runs.
nlohmann::ordered_json TopRunsJson(const LogHistory& log, const TopRuns& top);
