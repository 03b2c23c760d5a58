#include "OutputFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "TemporaryFiles.h"

namespace {

bool write_all(int fd, const char* data, size_t size)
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

} // namespace

std::string WriteWholeFile(const std::string& path, const void* data, size_t size)
{
	std::string temporary = path + ".XXXXXX";
	const int fd = mkostemp(temporary.data(), O_CLOEXEC);
	if (fd < 0)
		return "cannot write " + path + ": " + std::strerror(errno);
	temporary_files::Add(temporary);
	// mkostemp makes the file 0600; the file gets what a plain creation would.
	const mode_t mask = umask(0);
	umask(mask);
	const bool written = write_all(fd, static_cast<const char*>(data), size)
		&& fchmod(fd, 0666 & ~mask) == 0 && fsync(fd) == 0;
	const int error = errno;
	const bool closed = close(fd) == 0;
	if (!written || !closed || rename(temporary.c_str(), path.c_str()) != 0) {
		const int reason = !written ? error : errno;
		unlink(temporary.c_str());
		temporary_files::Forget(temporary);
		return "cannot write " + path + ": " + std::strerror(reason);
	}
	temporary_files::Forget(temporary);
	return {};
}
