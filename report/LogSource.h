// Which log the report reads. The log reader always reads "Uptraq.log" in
// the log directory (UPTRAQ_LOG_DIR), so another file is shown to it through
// a private directory that holds a link of that name to the file.
#pragma once

#include <string>

#include "LogAccess.h"

class myLogfile;

class LogSource {
public:
	LogSource() = default;
	// Removes the private directory and restores the log directory.
	~LogSource();
	LogSource(const LogSource&) = delete;
	LogSource& operator=(const LogSource&) = delete;

	// With a file name: that file, which must be a readable regular file.
	// Without: this machine's log, where a missing log is an empty one and a
	// log that exists but cannot be read is an error. Answers why the log
	// cannot be read, or an empty text.
	std::string Use(const std::string& logFile);

	// After the log is loaded: why the report cannot be made from it, or an
	// empty text. A missing machine log is no error: it is told on standard
	// error, with the file looked for, and the report shows an empty log.
	std::string LoadProblem(const myLogfile& log) const;

private:
	std::string fLogFile;
	std::string fDirectory;
	bool fHadLogDir = false;
	std::string fLogDir;
};
