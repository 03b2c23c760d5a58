#include "LogSource.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "myLogfile.h"

namespace {

const char kLeafName[] = "Uptraq.log";

std::string errno_text(int error)
{
	return std::strerror(error);
}

} // namespace

std::string UnreadableReason(const std::string& path)
{
	// Non-blocking, so that a FIFO does not wait for a writer.
	const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
	if (fd < 0)
		return errno_text(errno);
	struct stat status{};
	const int error = fstat(fd, &status) != 0 ? errno : 0;
	close(fd);
	if (error != 0)
		return errno_text(error);
	if (S_ISDIR(status.st_mode))
		return errno_text(EISDIR);
	if (!S_ISREG(status.st_mode))
		return "not a regular file";
	return {};
}

LogSource::~LogSource()
{
	if (fDirectory.empty())
		return;
	unlink((fDirectory + "/" + kLeafName).c_str());
	rmdir(fDirectory.c_str());
	if (fHadLogDir)
		setenv("UPTRAQ_LOG_DIR", fLogDir.c_str(), 1);
	else
		unsetenv("UPTRAQ_LOG_DIR");
}

std::string LogSource::Use(const std::string& logFile)
{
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
	if (const char* previous = std::getenv("UPTRAQ_LOG_DIR")) {
		fHadLogDir = true;
		fLogDir = previous;
	}
	if (symlink(target, (fDirectory + "/" + kLeafName).c_str()) != 0)
		return "cannot link " + logFile + " for reading: " + errno_text(errno);
	setenv("UPTRAQ_LOG_DIR", fDirectory.c_str(), 1);
	return {};
}
