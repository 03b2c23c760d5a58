// A log object loaded with records that are not in a log file, such as the
// log limited to a range. The log reader reads only "Uptraq.log" in the log
// directory, so the records are written there in a private directory, loaded
// and removed again.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "myLogfile.h"

// Answers why the records could not be loaded, or an empty text.
std::string LoadRecords(const std::vector<LogRecord>& records, std::unique_ptr<myLogfile>* log);
