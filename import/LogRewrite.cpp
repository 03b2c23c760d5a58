#include "LogRewrite.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include <FileReplace.h>

#include "InitSystem.h"
#include "LogCheck.h"
#include "LogLoadText.h"
#include "LogLock.h"
#include "TemporaryFiles.h"
#include "myLogfile.h"

namespace {

std::string errno_reason(const std::string& what)
{
	return what + ": " + kit::errno_text(errno);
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
			return "the log " + path + " is being recorded by uptraqd; stop it first ("
				+ StopRecorderCommand(SystemdRuns(), log_writer_pid(path.c_str()))
				+ ", which writes its shutdown record), import, then start it again";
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
	struct stat before {};
	fCreated = lstat(path.c_str(), &before) != 0 && errno == ENOENT;
	std::string refusal;
	const status_t status = forWriting
		? open_log_as_writer(path.c_str(), &fLog, B_CREATE_FILE, &refusal)
		: fLog.SetToRegularFile(path.c_str(), B_READ_ONLY);
	if (status == B_ENTRY_NOT_FOUND && !forWriting)
		return LogOpen::Ok; // nothing recorded yet, and nothing to be written
	if (status != B_OK) {
		*error = !refusal.empty() ? refusal : open_failure(path, status);
		return status == B_BUSY ? LogOpen::Busy : LogOpen::Failed;
	}
	// Read only once the lock is held, so that no writer changes it meanwhile;
	// the path names the locked file, which is no link. A log larger than the
	// readers load is none they would show.
	off_t size = 0;
	if (fLog.GetSize(&size) == B_OK && size > myLogfile::kMaxLoadSize) {
		*error = LoadProblemText(B_FILE_TOO_LARGE, path.c_str());
		return LogOpen::Failed;
	}
	if (lstat(path.c_str(), &fStatus) != 0 || !read_whole(fLog, &fBytes)) {
		*error = errno_reason("cannot read the log " + path);
		return LogOpen::Failed;
	}
	// Boots put before a file that is no log would make it none either.
	std::vector<LogRecord> records(fBytes.size() / sizeof(LogRecord));
	if (!records.empty())
		std::memcpy(records.data(), fBytes.data(), records.size() * sizeof(LogRecord));
	if (std::string reason = NotALogReason(records.data(), static_cast<int64>(records.size()));
		!reason.empty()) {
		*error = NotALogText(path.c_str(), reason);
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

bool LogRewrite::Prepend(const BootList& boots, std::string* error,
	const std::function<void()>& beforeRename)
{
	std::vector<uint8> bytes = RecordsOf(boots);
	bytes.insert(bytes.end(), fBytes.begin(), fBytes.end());
	if (static_cast<off_t>(bytes.size()) > myLogfile::kMaxLoadSize) {
		*error = "the log " + fPath + " with the " + std::to_string(boots.size())
			+ " imported boots would be larger than "
			+ std::to_string(myLogfile::kMaxLoadSize >> 20)
			+ " MiB, the most its readers load: nothing is imported; move the log's older part "
			  "to an archive first";
		return false;
	}

	// The new log keeps the old one's owner, mode and times: the daemon takes
	// the modification time for the last sign of life of a boot that crashed.
	// A log made just now is readable by everyone, whatever the umask. The
	// new file is locked before it takes the log's name, so that no daemon
	// starting meanwhile writes into it.
	kit::WriteRules rules;
	rules.kind = kit::WriteTo::OwnEntry;
	rules.keepOwner = true;
	const timespec times[2] = {fStatus.st_atim, fStatus.st_mtim};
	rules.times = times;
	rules.lockNewFile = true;
	rules.newMode = 0644;
	rules.exactMode = fCreated;
	temporary_files::KeepTemporaries(&rules);
	kit::FileWriter log;
	if (log.Open(fPath.c_str(), rules) != B_OK || log.Write(bytes.data(), bytes.size()) != B_OK) {
		*error = log.Reason();
		return false;
	}
	// The log as it is takes the kept name before the new log takes its
	// own, so that the undo is under that name whenever the import stops.
	if (!fCreated && !KeepReplacedLog(error))
		return false;
	if (beforeRename)
		beforeRename();
	if (log.Commit() != B_OK) {
		*error = log.Reason();
		return false;
	}
	return true;
}

std::string BeforeImportPath(const std::string& logPath)
{
	return logPath + ".before-import";
}

// The log as it is under the kept name, the same file by a second link: its
// bytes, owner, mode and times, for undoing the import with mv. The link
// is made exclusively under a name of its own, never through what lies
// there, and renamed over an older kept log at once.
bool LogRewrite::KeepReplacedLog(std::string* error) const
{
	const std::string kept = BeforeImportPath(fPath);
	const std::string keeping = kept + ".new";
	if (unlink(keeping.c_str()) != 0 && errno != ENOENT) {
		*error = errno_reason("cannot remove " + keeping);
		return false;
	}
	if (temporary_files::Make(keeping, [&] { return link(fPath.c_str(), keeping.c_str()); }) != 0) {
		*error = errno_reason("cannot keep the log as " + keeping);
		return false;
	}
	if (rename(keeping.c_str(), kept.c_str()) != 0) {
		*error = errno_reason("cannot keep the log as " + kept);
		unlink(keeping.c_str());
		temporary_files::Forget(keeping);
		return false;
	}
	temporary_files::Forget(keeping);
	return true;
}
