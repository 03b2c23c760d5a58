#include "LogRewrite.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <libgen.h>
#include <unistd.h>

#include "LogWriterLock.h"
#include "myLogfile.h"

namespace {

std::string reason(const std::string& what, int error)
{
	return what + ": " + std::strerror(error);
}

bool write_all(int fd, const uint8* bytes, size_t size)
{
	while (size > 0) {
		const ssize_t done = write(fd, bytes, size);
		if (done < 0 && errno == EINTR)
			continue;
		if (done <= 0)
			return false;
		bytes += done;
		size -= static_cast<size_t>(done);
	}
	return true;
}

bool read_all(int fd, std::vector<uint8>* bytes)
{
	uint8 chunk[65536];
	for (;;) {
		const ssize_t got = read(fd, chunk, sizeof chunk);
		if (got < 0 && errno == EINTR)
			continue;
		if (got < 0)
			return false;
		if (got == 0)
			return true;
		bytes->insert(bytes->end(), chunk, chunk + got);
	}
}

void put_record(std::vector<uint8>* bytes, int64 time, int8 kind)
{
	const uint32 stamp = static_cast<uint32>(time);
	for (int shift = 0; shift < 32; shift += 8)
		bytes->push_back(static_cast<uint8>(stamp >> shift));
	bytes->push_back(static_cast<uint8>(kind));
	bytes->insert(bytes->end(), 3, 0);
}

std::string directory_of(const std::string& path)
{
	std::string copy = path;
	return dirname(copy.data());
}

} // namespace

std::vector<uint8> RecordsOf(const BootList& boots)
{
	std::vector<uint8> bytes;
	bytes.reserve(boots.size() * 2 * sizeof(LogRecord));
	for (const Boot& boot : boots) {
		put_record(&bytes, boot.start, LOG_START);
		put_record(&bytes, boot.end, boot.clean ? LOG_SHUTDOWN : LOG_CRASH);
	}
	return bytes;
}

LogRewrite::~LogRewrite()
{
	if (fFd >= 0)
		close(fFd);
}

LogOpen LogRewrite::Open(const std::string& path, bool forWriting, std::string* error)
{
	fPath = path;
	const int flags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
	fFd = open(path.c_str(), flags);
	if (fFd < 0 && errno == ENOENT && forWriting) {
		fFd = open(path.c_str(), flags | O_CREAT, 0644);
		if (fFd >= 0 && fchmod(fFd, 0644) != 0) {
			*error = reason("cannot make the log " + path + " readable by everyone", errno);
			return LogOpen::Failed;
		}
	}
	if (fFd < 0 && errno == ENOENT && !forWriting)
		return LogOpen::Ok;  // nothing recorded yet, and nothing to be written
	if (fFd < 0 && errno == ELOOP) {
		*error = "the log " + path + " is a symbolic link; it is not followed";
		return LogOpen::Failed;
	}
	if (fFd < 0) {
		*error = reason("cannot open the log " + path, errno);
		return LogOpen::Failed;
	}
	if (fstat(fFd, &fStatus) != 0) {
		*error = reason("cannot examine the log " + path, errno);
		return LogOpen::Failed;
	}
	if (!S_ISREG(fStatus.st_mode)) {
		*error = "the log " + path + " is not a regular file";
		return LogOpen::Failed;
	}
	if (forWriting) {
		const status_t locked = LockLogWriter(fFd);
		if (locked == B_ALREADY_RUNNING) {
			*error = "the log " + path
				+ " is being recorded by uptraqd; stop the service first "
				  "(systemctl stop uptraqd), import, then start it again";
			return LogOpen::Busy;
		}
		if (locked != B_OK) {
			*error = "cannot lock the log " + path;
			return LogOpen::Failed;
		}
	}
	// Read only once the lock is held, so that no writer changes it meanwhile.
	if (!read_all(fFd, &fBytes)) {
		*error = reason("cannot read the log " + path, errno);
		return LogOpen::Failed;
	}
	return LogOpen::Ok;
}

int64 LogRewrite::FirstRecordTime() const
{
	if (!HasRecord())
		return 0;
	return static_cast<int64>(fBytes[0]) | static_cast<int64>(fBytes[1]) << 8
		| static_cast<int64>(fBytes[2]) << 16 | static_cast<int64>(fBytes[3]) << 24;
}

bool LogRewrite::Prepend(const BootList& boots, std::string* error)
{
	std::vector<uint8> bytes = RecordsOf(boots);
	bytes.insert(bytes.end(), fBytes.begin(), fBytes.end());

	const std::string temporary = fPath + ".import";
	// A new log left behind by an import that was cut short is only a copy.
	unlink(temporary.c_str());
	const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
		0644);
	if (fd < 0) {
		*error = reason("cannot create " + temporary, errno);
		return false;
	}
	auto fail = [&](const std::string& what) {
		*error = reason(what, errno);
		close(fd);
		unlink(temporary.c_str());
		return false;
	};
	// The new log keeps the old one's owner, mode and times: the daemon takes
	// the modification time for the last sign of life of a boot that crashed.
	if ((fStatus.st_uid != geteuid() || fStatus.st_gid != getegid())
		&& fchown(fd, fStatus.st_uid, fStatus.st_gid) != 0)
		return fail("cannot give " + temporary + " the log's owner");
	if (fchmod(fd, fStatus.st_mode & 07777) != 0)
		return fail("cannot give " + temporary + " the log's mode");
	if (!write_all(fd, bytes.data(), bytes.size()))
		return fail("cannot write " + temporary);
	const timespec times[2] = {fStatus.st_atim, fStatus.st_mtim};
	if (futimens(fd, times) != 0)
		return fail("cannot give " + temporary + " the log's times");
	if (fsync(fd) != 0)
		return fail("cannot write " + temporary + " to the disk");
	if (rename(temporary.c_str(), fPath.c_str()) != 0)
		return fail("cannot put " + temporary + " in place of the log");
	close(fd);

	// The rename lasts only once the directory is on the disk too.
	const int directory = open(directory_of(fPath).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	const bool synced = directory >= 0 && fsync(directory) == 0;
	if (!synced)
		*error = reason("the log is replaced, but its directory could not be written to the disk",
			errno);
	if (directory >= 0)
		close(directory);
	return synced;
}
