// The text lines the log reader gives for boots, as the viewer's list and
// the report show them.
#pragma once

#include <string>
#include <vector>

#include "Boot.h"

// Answers false, with a reason, when the private copy the reader reads
// cannot be made.
bool EntryLines(const BootList& boots, std::vector<std::string>* lines, std::string* error);
