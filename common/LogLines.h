// The log window's lines, one per entry, made one at a time:
//   "24.12.1999 18:05:09 - 24.12.1999 20:10:00 - 2:04:51"
// the start, the end ("--.--.---- --:--:--" while running) and the duration
// H:MM:SS up to the log's present. A date that cannot be written is 22 '?'.
#pragma once

#include <SupportDefs.h>
#include <cstddef>
#include <string>

class LogHistory;

// Room for the longest line and its terminating zero.
constexpr size_t kLogLineSize = 64;

// Writes entry n's line into text (kLogLineSize bytes), ended by a zero, and
// answers its length; 0, writing nothing, when there is no entry n.
size_t FormatLogLine(const LogHistory& log, int32 n, char* text);

// How entry n ended (its EntryKind), for the line's tooltip: "ended in a
// crash; last sign of life 19:16:32", "shut down at 19:16:32", "running",
// or why it counts in no figure (damaged, future); empty when there is no
// entry n. The time is the end record's, local.
std::string RunEndText(const LogHistory& log, int32 n);

// A text of outside origin fit for a line: control characters become '?'.
std::string PrintableText(const std::string& text);

// The line's whole tooltip: RunEndText, then, where the boot facts know
// them, the boot's kernel release and boot id and the command that shows
// that boot's journal:
//   shut down at 19:16:32
//   kernel 6.1.0-18-amd64
//   boot id 4c1f...; its journal: journalctl -b 4c1f...
// Texts of the facts with control characters show them as '?'.
std::string RunToolTip(const LogHistory& log, int32 n);
