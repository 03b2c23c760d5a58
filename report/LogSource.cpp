/*
 * Use picks the log and checks that it can be read, Log makes an object for it, and LoadProblem
 * judges the result once the caller has loaded it. An empty fLogFile stands for this machine's log
 * throughout. Use must have answered an empty text before Log is called.
 */
#include "LogSource.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <FileReplace.h>

#include "LogLoadText.h"
#include "myLogfile.h"

std::unique_ptr<myLogfile> LogSource::Log() const
{
	if (fLogFile.empty())
		return std::make_unique<myLogfile>();
	return std::make_unique<myLogfile>(BPath(fTarget.c_str()));
}

std::string LogSource::LoadProblem(const myLogfile& log) const
{
	const status_t status = log.LoadStatus();
	if (status == B_OK)
		return {};
	const std::string text
		= LoadProblemText(log, fLogFile.empty() ? log.FilePath() : fLogFile.c_str());
	// A named file that vanished after Use is still an error.
	if (status == B_ENTRY_NOT_FOUND && fLogFile.empty()) {
		fprintf(stderr, "uptraq-report: %s\n", text.c_str());
		return {};
	}
	return text;
}

std::string LogSource::Use(const std::string& logFile)
{
	fLogFile = logFile;
	if (logFile.empty()) {
		myLogfile machineLog;
		const std::string path = machineLog.FilePath() != nullptr ? machineLog.FilePath() : "";
		std::string reason = UnreadableReason(path);
		// A missing log is recognised by its text, so both sides must word ENOENT alike.
		if (reason.empty() || reason == kit::errno_text(ENOENT))
			return {};
		return "cannot read the log " + path + ": " + reason;
	}

	if (std::string reason = UnreadableReason(logFile); !reason.empty())
		return "cannot read " + logFile + ": " + reason;
	char target[PATH_MAX];
	// Made absolute now, so a later change of working directory does not matter; messages keep the
	// name as given.
	if (realpath(logFile.c_str(), target) == nullptr)
		return "cannot read " + logFile + ": " + kit::errno_text(errno);
	fTarget = target;
	return {};
}
