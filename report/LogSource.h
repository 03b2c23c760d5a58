// Which log the report reads: this machine's, or a file given by name.
#pragma once

#include <memory>
#include <string>

#include "LogAccess.h"

class myLogfile;

class LogSource {
public:
	// With a file name: that file, which must be a readable regular file.
	// Without: this machine's log, where a missing log is an empty one and a
	// log that exists but cannot be read is an error. Answers why the log
	// cannot be read, or an empty text.
	std::string Use(const std::string& logFile);

	// The log chosen, not loaded yet.
	std::unique_ptr<myLogfile> Log() const;

	// After the log is loaded: why the report cannot be made from it, or an
	// empty text. A missing machine log is no error: it is told on standard
	// error, with the file looked for, and the report shows an empty log.
	std::string LoadProblem(const myLogfile& log) const;

private:
	std::string fLogFile;
	// The file's absolute path.
	std::string fTarget;
};
