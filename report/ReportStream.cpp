#include "ReportStream.h"

#include <cerrno>
#include <unistd.h>

bool WriteAll(int fd, const char* data, size_t size)
{
	while (size > 0) {
		const ssize_t written = write(fd, data, size);
		if (written < 0 && errno == EINTR)
			continue;
		if (written <= 0) {
			if (written == 0)
				errno = EIO;
			return false;
		}
		data += written;
		size -= static_cast<size_t>(written);
	}
	return true;
}

bool ReportStream::Flush()
{
	if (fError != 0)
		return false;
	if (fFd < 0)
		return true;
	if (!WriteAll(fFd, fText.data(), fText.size()))
		fError = errno;
	fText.clear();
	return fError == 0;
}
