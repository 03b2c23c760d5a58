/*
 * Opens a file by path and moves bytes through one descriptor, fFd, which all the methods share.
 * Both ways to open drop the node held before, and store the new descriptor only once every check
 * has passed. The four reads and writes differ only in the system call they hand to a common loop,
 * which deals with short and interrupted transfers. While fFd is negative, they and the position
 * and size calls answer B_NO_INIT.
 */
#include "File.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int open_flags(uint32 openMode)
{
	int flags = O_CLOEXEC;
	// The low two bits are one access mode, not separate flags; a value that is neither of the two
	// cases opens for reading.
	switch (openMode & 0x3) {
		case B_WRITE_ONLY:
			flags |= O_WRONLY;
			break;
		case B_READ_WRITE:
			flags |= O_RDWR;
			break;
		default:
			flags |= O_RDONLY;
			break;
	}
	if (openMode & B_CREATE_FILE)
		flags |= O_CREAT;
	if (openMode & B_ERASE_FILE)
		flags |= O_TRUNC;
	if (openMode & B_FAIL_IF_EXISTS)
		flags |= O_EXCL;
	if (openMode & B_OPEN_AT_END)
		flags |= O_APPEND;
	return flags;
}

int open_retrying(const char* path, int flags)
{
	int fd;
	do {
		fd = open(path, flags, 0644);
	} while (fd < 0 && errno == EINTR);
	return fd;
}

// Moves size bytes in as many steps as the system takes; step(done) moves
// the bytes from offset done on. A step that moves nothing (the end of the
// file) ends it early. Answers the bytes moved, or the error when none were.
template<typename Step>
ssize_t transfer(int fd, size_t size, Step step)
{
	if (fd < 0)
		return B_NO_INIT;
	size_t done = 0;
	while (done < size) {
		const ssize_t moved = step(done);
		if (moved < 0 && errno == EINTR)
			continue;
		// Bytes already moved win over the error: if 4096 of 10000 went through before the
		// failure, the answer is 4096, and the caller learns of the error only when a later call
		// fails too.
		if (moved < 0)
			return done > 0 ? static_cast<ssize_t>(done) : status_from_errno(errno);
		if (moved == 0)
			break;
		done += static_cast<size_t>(moved);
	}
	return static_cast<ssize_t>(done);
}

} // namespace

status_t BFile::SetTo(const char* path, uint32 openMode)
{
	Unset();
	if (path == nullptr)
		return B_BAD_VALUE;
	const int fd = open_retrying(path, open_flags(openMode));
	if (fd < 0)
		return status_from_errno(errno);
	fFd = fd;
	return B_OK;
}

status_t BFile::SetToRegularFile(const char* path, uint32 openMode, bool followLeafLink)
{
	Unset();
	if (path == nullptr)
		return B_BAD_VALUE;
	// The type is known only after the open, so the open itself must be harmless: O_NONBLOCK keeps
	// it from waiting on a FIFO, O_NOCTTY from taking a terminal as the controlling one.
	const int fd = open_retrying(path,
		open_flags(openMode) | (followLeafLink ? 0 : O_NOFOLLOW) | O_NONBLOCK | O_NOCTTY);
	if (fd < 0)
		return status_from_errno(errno);
	struct stat info {};
	// Asks the descriptor, not the path, so that the node judged is the node opened. info starts
	// zeroed, so a failed fstat ends as B_BAD_TYPE.
	if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
		const status_t status = S_ISDIR(info.st_mode) ? B_IS_A_DIRECTORY : B_BAD_TYPE;
		close(fd);
		return status;
	}
	fFd = fd;
	return B_OK;
}

ssize_t BFile::ReadAt(off_t position, void* buffer, size_t size)
{
	return transfer(fFd, size, [&](size_t done) {
		return pread(fFd, static_cast<char*>(buffer) + done, size - done,
			position + static_cast<off_t>(done));
	});
}

ssize_t BFile::WriteAt(off_t position, const void* buffer, size_t size)
{
	return transfer(fFd, size, [&](size_t done) {
		return pwrite(fFd, static_cast<const char*>(buffer) + done, size - done,
			position + static_cast<off_t>(done));
	});
}

ssize_t BFile::Read(void* buffer, size_t size)
{
	return transfer(fFd, size,
		[&](size_t done) { return read(fFd, static_cast<char*>(buffer) + done, size - done); });
}

ssize_t BFile::Write(const void* buffer, size_t size)
{
	return transfer(fFd, size, [&](size_t done) {
		return write(fFd, static_cast<const char*>(buffer) + done, size - done);
	});
}

off_t BFile::Seek(off_t offset, int32 seekMode)
{
	if (fFd < 0)
		return B_NO_INIT;
	off_t position = lseek(fFd, offset, seekMode);
	return position < 0 ? status_from_errno(errno) : position;
}

off_t BFile::Position() const
{
	if (fFd < 0)
		return B_NO_INIT;
	off_t position = lseek(fFd, 0, SEEK_CUR);
	return position < 0 ? status_from_errno(errno) : position;
}

// Growing the file fills the new part with zeros. The file position stays put, even beyond a
// shortened end.
status_t BFile::SetSize(off_t size)
{
	if (fFd < 0)
		return B_NO_INIT;
	if (ftruncate(fFd, size) != 0)
		return status_from_errno(errno);
	return B_OK;
}
