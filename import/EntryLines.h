// The text lines the log reader gives for boots, as the viewer's list and
// the report show them.
#pragma once

#include <string>
#include <vector>

#include "Boot.h"

// One line per boot, oldest first.
std::vector<std::string> EntryLines(const BootList& boots);
