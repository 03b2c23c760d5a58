// Whether a file read as the log is one: a file of another kind (the boot
// facts beside the log, a text) read as records gives kinds and reserved
// bytes this program never writes. A log with a few such records is a log
// with damaged entries (LogHistory::IsDamaged); a file in which fewer than
// half of the records are the program's is no log at all, and is refused.
#pragma once

#include <string>

#include "LogRecord.h"

// Why count records (kind and reserved bytes as on disk) are no log: the
// first record that is not the program's, as "record 1 has kind 123";
// empty when at least half of them are, and for no record.
std::string NotALogReason(const LogRecord* records, int64 count);
