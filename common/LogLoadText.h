// What the programs tell the user when the log could not be loaded.
#pragma once

#include <string>

#include "SupportDefs.h"

// One line, without the program's name or a newline, for a load status of
// myLogfile other than B_OK; path is the log as the user knows it.
std::string LoadProblemText(status_t status, const char* path);
