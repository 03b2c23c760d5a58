/*
 * Opens the path read-only and asks the open descriptor, not the name, what it is, so that the
 * answer belongs to the very file that was opened.
 */
#include "LogAccess.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::string UnreadableReason(const std::string& path)
{
	// Non-blocking, so that a FIFO does not wait for a writer.
	const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
	if (fd < 0)
		return std::strerror(errno);
	struct stat status {};
	// errno is kept here because close() may overwrite it.
	const int error = fstat(fd, &status) != 0 ? errno : 0;
	close(fd);
	if (error != 0)
		return std::strerror(error);
	if (S_ISDIR(status.st_mode))
		return std::strerror(EISDIR);
	if (!S_ISREG(status.st_mode))
		return "not a regular file";
	return {};
}
