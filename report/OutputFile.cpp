#include "OutputFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ReportStream.h"
#include "TemporaryFiles.h"

std::string WriteWholeFile(const std::string& path, const void* data, size_t size)
{
	std::string temporary = path + ".XXXXXX";
	const int fd = temporary_files::MakeFile(&temporary);
	if (fd < 0)
		return "cannot write " + path + ": " + std::strerror(errno);
	// mkostemp makes the file 0600; the file gets what a plain creation would.
	const mode_t mask = umask(0);
	umask(mask);
	const bool written = WriteAll(fd, static_cast<const char*>(data), size)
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
