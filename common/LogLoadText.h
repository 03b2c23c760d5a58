// What the programs tell the user when the log could not be loaded.
#pragma once

#include <string>

#include "SupportDefs.h"

// One line, without the program's name or a newline, for a load status of
// myLogfile other than B_OK; path is the log as the user knows it.
std::string LoadProblemText(status_t status, const char* path);
// The same for what log's last LoadToRam found, with why a file is no log.
class myLogfile;
std::string LoadProblemText(const myLogfile& log, const char* path);
// "PATH is not an Uptraq log: REASON" (LogCheck.h).
std::string NotALogText(const char* path, const std::string& reason);
