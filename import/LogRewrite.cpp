#include "LogRewrite.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <libgen.h>
#include <unistd.h>

#include "LogLock.h"

namespace {

std::string errno_reason(const std::string& what)
{
	return what + ": " + std::strerror(errno);
}

std::string directory_of(const std::string& path)
{
	std::string copy = path;
	return dirname(copy.data());
}

// Why the log at path cannot be opened, in the words its status gives.
std::string open_failure(const std::string& path, status_t status)
{
	switch (status) {
	case B_LINK_LIMIT:
		return "the log " + path + " is a symbolic link; it is not followed";
	case B_BAD_TYPE:
	case B_IS_A_DIRECTORY:
		return "the log " + path + " is not a regular file";
	case B_BUSY:
		return "the log " + path
			+ " is being recorded by uptraqd; stop the service first "
			  "(systemctl stop uptraqd), import, then start it again";
	default:
		return "cannot open the log " + path + ": " + status_text(status);
	}
}

bool read_whole(BFile& file, std::vector<uint8>* bytes)
{
	off_t size = 0;
	if (file.GetSize(&size) != B_OK || size < 0)
		return false;
	bytes->resize(static_cast<size_t>(size));
	const ssize_t got = file.ReadAt(0, bytes->data(), bytes->size());
	if (got < 0)
		return false;
	bytes->resize(static_cast<size_t>(got));
	return true;
}

} // namespace

std::vector<uint8> RecordsOf(const BootList& boots)
{
	std::vector<uint8> bytes;
	bytes.reserve(boots.size() * 2 * sizeof(LogRecord));
	auto put = [&bytes](const LogRecord& record) {
		const uint8* raw = reinterpret_cast<const uint8*>(&record);
		bytes.insert(bytes.end(), raw, raw + sizeof record);
	};
	for (const Boot& boot : boots) {
		put(make_record(boot.start, LOG_START));
		put(make_record(boot.end, boot.clean ? LOG_SHUTDOWN : LOG_CRASH));
	}
	return bytes;
}

LogOpen LogRewrite::Open(const std::string& path, bool forWriting, std::string* error)
{
	fPath = path;
	struct stat before{};
	fCreated = lstat(path.c_str(), &before) != 0 && errno == ENOENT;
	const status_t status = forWriting ? open_log_as_writer(path.c_str(), &fLog)
									   : fLog.SetToRegularFile(path.c_str(), B_READ_ONLY);
	if (status == B_ENTRY_NOT_FOUND && !forWriting)
		return LogOpen::Ok;  // nothing recorded yet, and nothing to be written
	if (status != B_OK) {
		*error = open_failure(path, status);
		return status == B_BUSY ? LogOpen::Busy : LogOpen::Failed;
	}
	// Read only once the lock is held, so that no writer changes it meanwhile;
	// the path names the locked file, which is no link.
	if (lstat(path.c_str(), &fStatus) != 0 || !read_whole(fLog, &fBytes)) {
		*error = errno_reason("cannot read the log " + path);
		return LogOpen::Failed;
	}
	return LogOpen::Ok;
}

int64 LogRewrite::FirstRecordTime() const
{
	if (!HasRecord())
		return 0;
	LogRecord first;
	std::memcpy(&first, fBytes.data(), sizeof first);
	return record_time(first);
}

bool LogRewrite::Prepend(const BootList& boots, std::string* error)
{
	std::vector<uint8> bytes = RecordsOf(boots);
	bytes.insert(bytes.end(), fBytes.begin(), fBytes.end());

	const std::string temporary = fPath + ".import";
	const char* name = temporary.c_str();
	// A new log left behind by an import that was cut short is only a copy.
	unlink(name);
	BFile fresh;
	status_t status = fresh.SetToRegularFile(name, B_WRITE_ONLY | B_CREATE_FILE | B_FAIL_IF_EXISTS);
	if (status == B_OK)
		status = fresh.Lock();
	if (status != B_OK) {
		*error = "cannot create " + temporary + ": " + status_text(status);
		return false;
	}
	auto fail = [&](const std::string& what) {
		*error = what;
		fresh.Unset();
		unlink(name);
		return false;
	};
	// The new log keeps the old one's owner, mode and times: the daemon takes
	// the modification time for the last sign of life of a boot that crashed.
	// A log made just now is readable by everyone, whatever the umask.
	const mode_t mode = fCreated ? 0644 : fStatus.st_mode & 07777;
	const timespec times[2] = {fStatus.st_atim, fStatus.st_mtim};
	if ((fStatus.st_uid != geteuid() || fStatus.st_gid != getegid())
		&& lchown(name, fStatus.st_uid, fStatus.st_gid) != 0)
		return fail(errno_reason("cannot give " + temporary + " the log's owner"));
	if (chmod(name, mode) != 0)
		return fail(errno_reason("cannot give " + temporary + " the log's mode"));
	const ssize_t written = fresh.WriteAt(0, bytes.data(), bytes.size());
	if (written != static_cast<ssize_t>(bytes.size()))
		return fail("cannot write " + temporary + ": "
			+ status_text(written < 0 ? static_cast<status_t>(written) : B_IO_ERROR));
	if (utimensat(AT_FDCWD, name, times, AT_SYMLINK_NOFOLLOW) != 0)
		return fail(errno_reason("cannot give " + temporary + " the log's times"));
	if ((status = fresh.Sync()) != B_OK)
		return fail("cannot write " + temporary + " to the disk: " + status_text(status));
	if (rename(name, fPath.c_str()) != 0)
		return fail(errno_reason("cannot put " + temporary + " in place of the log"));

	// The rename lasts only once the directory is on the disk too.
	const int directory = open(directory_of(fPath).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	const bool synced = directory >= 0 && fsync(directory) == 0;
	if (!synced)
		*error = errno_reason(
			"the log is replaced, but its directory could not be written to the disk");
	if (directory >= 0)
		close(directory);
	return synced;
}
