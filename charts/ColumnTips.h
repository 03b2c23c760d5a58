// What a chart's column is, in words: the tooltip of its bar and label in the
// viewer, and the title of its bar in the report's HTML page. The caption in
// full and the value with its units, for example
//   "Tuesday: 7 h 28 min per day on average, 104 Tuesdays"
//   "crash: 23 runs, 4 % of all"
//   "30.11.2026 to 06.12.2026: 40 h 12 min run"
//   "6.1.0-10: 1 crash in 2 boots, crash rate 50 %, first boot ..."
#pragma once

#include <SupportDefs.h>
#include <string>

#include "ChartModel.h"

// The text of column i of chart (a reading of a chart slot); empty for a
// column it does not have.
std::string ColumnToolTip(const WindowReading& chart, size_t i);

// A length of time as a reader says it: "7 h 28 min", "23 min 10 s", "5 s";
// negative lengths count as 0.
std::string SpokenDuration(int64 seconds);
