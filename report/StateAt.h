// What the machine was doing at a moment: running, asleep, off or unknown,
// and the run it was in.
#pragma once

#include <SupportDefs.h>
#include <nlohmann/json.hpp>
#include <string>

#include "LogRuns.h"

class LogHistory;

enum class MachineState { Running, Asleep, Off, Unknown };

struct StateAt {
	int64 time = 0;
	MachineState state = MachineState::Unknown;
	// The entry whose run holds the moment (running, asleep); -1 for none.
	int32 entry = -1;
	LogRun run;
	// Since when and until when the state lasted: the run's start and end,
	// the sleep's, or the end of the run before and the start of the next
	// (off); hasUntil false when it lasts to the present.
	int64 since = 0;
	int64 until = 0;
	bool hasUntil = false;
	// For unknown: why nothing is known.
	const char* reason = "";
};

// The state at time in log, its entries read as KindOf reads them. Unknown
// before the first record, from log's present on and within or beside a
// damaged entry; asleep within a sleep of the boot facts; off between runs
// and after the last one (or up to one stamped after the present).
StateAt StateAtTime(const LogHistory& log, int64 time);

// "running", "asleep", "off" or "unknown".
const char* MachineStateName(MachineState state);

//   at 2000-01-02 03:00:00
//     state       asleep, 2000-01-02 02:00:00 to 2000-01-02 04:00:00
//     run         2000-01-01 00:00:00 to 2000-01-03 00:00:00 (2d 00:00:00), shutdown
//     kernel      6.1.0-10
//     boot id     1f0e...
// kernel and boot id where the facts know them.
std::string StateAtText(const LogHistory& log, const StateAt& at);
// {"time", "state", "since", "until", "run": {"start", "end",
// "duration_seconds", "end_kind", "kernel", "boot_id"} or null}; since and
// until null where they do not exist.
nlohmann::ordered_json StateAtJson(const LogHistory& log, const StateAt& at);
