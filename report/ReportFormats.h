// The report as text and as CSV, from the windows' readings in slot order.
#pragma once

#include <string>
#include <vector>

#include "WindowReading.h"

// Each chart's title, then one line per column: caption, quantity
// (value / divisor), label. With withList the log window's lines follow its
// title at its slot. Sections are separated by an empty line.
std::string TextReport(const std::vector<WindowReading>& windows, bool withList);

// A header row "chart,column,caption,value,divisor,quantity,label", then one
// row per chart column. With withList the log window adds one row per line
// (chart the log window's title, column the line's number, the line as label, the other
// fields empty). Fields are quoted as CSV requires.
std::string CsvReport(const std::vector<WindowReading>& windows, bool withList);

// One CSV field: quoted when it holds a comma, a quote or a line break, with
// quotes doubled.
std::string CsvField(const std::string& field);

// A file name made from a window title: lower-case letters and digits, every
// other run of characters one '-' ("hours per day (1 month)" gives
// "hours-per-day-1-month").
std::string FileNameOf(const std::string& title);
