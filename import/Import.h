// What uptraq-import does, from its options to its exit status.
#pragma once

#include "ImportOptions.h"

// The wtmp files read when none are named, oldest first.
extern const char* const kDefaultWtmpFiles[2];

int RunImport(const ImportOptions& options);
