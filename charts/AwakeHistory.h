// "Sleep as off": the log's history with every run split at its sleeps (the
// boot facts, EntryFacts.h), so that a chart reading it spreads only the
// time the machine was awake. A run that slept twice becomes three runs:
// start to the first sleep, the first wake-up to the second sleep, the
// second wake-up to the end (a part of no length is left out). Each part
// but the last ends as a shutdown; the last keeps the run's end, and the
// running run's last part runs.
//
// Only the charts that spread time read it (SpreadsTime): the hour, weekday
// and month profiles and the timelines. The charts that count runs (run
// lengths, shutdown reasons) and the summary keep the real runs: a sleep
// neither ends a run nor starts one.
#pragma once

#include <vector>

#include "ChartSlots.h"
#include "LogHistory.h"

class AwakeHistory {
public:
	// log and the facts it carries must outlive the object only while it is
	// made; the parts are its own.
	explicit AwakeHistory(const LogHistory& log);
	AwakeHistory(const AwakeHistory&) = delete;
	AwakeHistory& operator=(const AwakeHistory&) = delete;

	// The parts as a history with log's present; no facts.
	const LogHistory& History() const { return fHistory; }

private:
	std::vector<LogRecord> fRecords;
	LogHistory fHistory{nullptr, 0, 0};
};

// What every output says of its charts when they read the awake history.
inline constexpr char kAwakeOnlyText[] = "the charts count the time awake only: sleep as off";

// Whether slot's chart spreads its runs' time over its columns (its unit
// counts seconds): sleep as off has it read the awake history.
bool SpreadsTime(const ChartSlot& slot);

// The history slot's chart reads: awake's for a chart that spreads time
// when awake is given, else log.
const LogHistory& ChartHistory(const ChartSlot& slot, const LogHistory& log,
	const AwakeHistory* awake);
