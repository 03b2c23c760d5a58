#include "LogSource.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "LogLoadText.h"
#include "TemporaryFiles.h"
#include "myLogfile.h"

namespace {

const char kLeafName[] = "Uptraq.log";

std::string errno_text(int error)
{
	return std::strerror(error);
}

} // namespace

LogSource::~LogSource()
{
	if (fDirectory.empty())
		return;
	const std::string link = fDirectory + "/" + kLeafName;
	unlink(link.c_str());
	rmdir(fDirectory.c_str());
	temporary_files::Forget(link);
	temporary_files::Forget(fDirectory);
	if (fHadLogDir)
		setenv("UPTRAQ_LOG_DIR", fLogDir.c_str(), 1);
	else
		unsetenv("UPTRAQ_LOG_DIR");
}

std::string LogSource::LoadProblem(const myLogfile& log) const
{
	const status_t status = log.LoadStatus();
	if (status == B_OK)
		return {};
	const std::string text
		= LoadProblemText(status, fLogFile.empty() ? log.FilePath() : fLogFile.c_str());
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
		if (reason.empty() || reason == errno_text(ENOENT))
			return {};
		return "cannot read the log " + path + ": " + reason;
	}

	if (std::string reason = UnreadableReason(logFile); !reason.empty())
		return "cannot read " + logFile + ": " + reason;
	char target[PATH_MAX];
	if (realpath(logFile.c_str(), target) == nullptr)
		return "cannot read " + logFile + ": " + errno_text(errno);

	const char* tmp = std::getenv("TMPDIR");
	std::string pattern = std::string(tmp != nullptr && tmp[0] != '\0' ? tmp : "/tmp")
		+ "/uptraq-report-XXXXXX";
	if (mkdtemp(pattern.data()) == nullptr)
		return "cannot make a directory for reading " + logFile + ": " + errno_text(errno);
	fDirectory = pattern;
	temporary_files::Add(fDirectory);
	temporary_files::Add(fDirectory + "/" + kLeafName);
	if (const char* previous = std::getenv("UPTRAQ_LOG_DIR")) {
		fHadLogDir = true;
		fLogDir = previous;
	}
	if (symlink(target, (fDirectory + "/" + kLeafName).c_str()) != 0)
		return "cannot link " + logFile + " for reading: " + errno_text(errno);
	setenv("UPTRAQ_LOG_DIR", fDirectory.c_str(), 1);
	return {};
}
