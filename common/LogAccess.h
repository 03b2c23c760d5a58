// Whether a file can be read as a log, with the reason when it cannot: the
// log reader takes an unreadable file for an empty log, which a program
// must not report as the machine's history.
#pragma once

#include <string>

// Why path cannot be read as a log file, or an empty text when it can.
std::string UnreadableReason(const std::string& path);
