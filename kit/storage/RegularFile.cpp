#include "RegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kit {

ssize_t read_regular_file(const char* path, void* buffer, size_t size)
{
	if (path == nullptr)
		return B_BAD_VALUE;
	const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
	if (fd < 0)
		return status_from_errno(errno);
	struct stat info{};
	ssize_t result = 0;
	if (fstat(fd, &info) != 0)
		result = status_from_errno(errno);
	else if (!S_ISREG(info.st_mode))
		result = B_BAD_VALUE;
	size_t done = 0;
	while (result == 0 && done < size) {
		const ssize_t got = read(fd, static_cast<char*>(buffer) + done, size - done);
		if (got < 0 && errno == EINTR)
			continue;
		if (got < 0) {
			if (done == 0)
				result = status_from_errno(errno);
			break;
		}
		if (got == 0)
			break;
		done += static_cast<size_t>(got);
	}
	close(fd);
	return result < 0 ? result : static_cast<ssize_t>(done);
}

} // namespace kit
