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

// The text of column i of chart, in the words of its row of the window list
// (ChartDescriptor::tip); empty for a column it does not have.
std::string ColumnToolTip(const WindowReading& chart, size_t i);

// The words of each chart's columns, which the charts' descriptors name;
// each for a column i that chart has.
std::string HourOfDayTip(const WindowReading& chart, size_t i);
std::string WeekdayTip(const WindowReading& chart, size_t i);
std::string MonthOfYearTip(const WindowReading& chart, size_t i);
std::string RunLengthTip(const WindowReading& chart, size_t i);
std::string EndKindTip(const WindowReading& chart, size_t i);
// A timeline's: the period from the column's first day.
std::string DayColumnTip(const WindowReading& chart, size_t i);
std::string WeekColumnTip(const WindowReading& chart, size_t i);
std::string MonthColumnTip(const WindowReading& chart, size_t i);
// The crashes per kernel's: the release's crashes, boots, crash rate and its
// first and last boot.
std::string KernelCrashTip(const WindowReading& chart, size_t i);
