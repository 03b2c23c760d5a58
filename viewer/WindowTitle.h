// The title a viewer window shows: its slot's title, ", awake" where its
// chart counts only the time awake, and " — FILE" when the viewer shows a
// log other than the system's, so that two viewers' windows differ:
//   "hours per day (1 week), awake — /tmp/copy.log"
#pragma once

#include <string>

struct SlotSpec;

// otherLog: the path of the log shown, empty for the system's.
std::string WindowTitle(const SlotSpec& slot, bool awakeCharts, const std::string& otherLog);
