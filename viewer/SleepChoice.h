// The viewer's "count sleep as off" choice: with it, every chart that
// spreads time (AwakeHistory.h) shows only the time awake. It is remembered
// in a small file of its own, "Uptraq_choices" beside the settings file (the
// frames file keeps its layout), holding the line "sleep-as-off 1" or
// "sleep-as-off 0". A file that is missing, unreadable or says anything else
// leaves the choice off.
#pragma once

#include <string>

#include "ChartModel.h"
#include "Path.h"

class LogHistory;

// Sent to the application by the "count sleep as off" item: the choice
// turns over, is saved, and the open charts that spread time show it.
enum : uint32 { MSG_SLEEP_AS_OFF = 'slof' };

// The choices file's path; empty when there is no settings directory. With
// createDirectory a missing settings directory is made.
BPath ChoicesPath(bool createDirectory = false);

// Reads the choice from the file at path (null: none).
bool ReadSleepAsOff(const char* path);
// Writes the choice whole, as the frames are written.
status_t WriteSleepAsOff(const char* path, bool sleepAsOff, std::string* reason = nullptr);

// The choice the windows compute with, for the whole process; every thread
// may read it.
bool SleepAsOff();
void SetSleepAsOff(bool sleepAsOff);

// Whether the charts that spread time read log's awake history: the choice
// is on and the log has boot facts (without them it would change nothing).
bool AwakeCharts(const LogHistory& log);

// The summary's last line, saying which time the charts count; empty for a
// log without boot facts, where there is no choice.
std::string ChartModeLine(const LogHistory& log);

// What the slot's window shows of log, and a chart's column count, with the
// choice applied; the summary's lines end in ChartModeLine.
SlotContent ComputeViewerSlot(const ChartSlot& slot, const LogHistory& log);
int32 ViewerColumnCount(const ChartSlot& slot, const LogHistory& log);
ChartColumns ViewerColumns(const ChartSlot& slot, const LogHistory& log, int32 count);
