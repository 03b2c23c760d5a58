/*
 * Replaces a file as a whole: the new content goes to a temporary beside the target, which a
 * rename then puts in its place, so that a reader finds either the old file or the new one. Open
 * finds the target through its links and creates the temporary, Write fills it, and Commit sets
 * owner, mode and times, forces it to the disk and renames it. A failure before the rename removes
 * the temporary, as does destroying the writer without a Commit. Devices, FIFOs and the process's
 * own descriptors cannot be replaced this way; they are written directly.
 */
#include "FileReplace.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kit {

namespace {

// Eight links are followed; a ninth in the chain fails with B_LINK_LIMIT.
const int kMaxLinks = 8;
const size_t kTemporaryLeaf = 200; // what a temporary's name keeps of the file's

// The descriptor a path names through the system's links to the process's
// own descriptors, or -1.
int own_descriptor(const std::string& path)
{
	// At most six digits are accepted, so number cannot overflow: "/dev/fd/12" gives 12, while
	// "/dev/fd/" alone or "/dev/fd/1x" gives -1.
	for (const char* prefix : {"/dev/fd/", "/proc/self/fd/"}) {
		const size_t length = std::strlen(prefix);
		if (path.size() <= length || path.compare(0, length, prefix) != 0
			|| path.size() - length > 6)
			continue;
		int number = 0;
		for (size_t i = length; i < path.size(); i++) {
			if (path[i] < '0' || path[i] > '9')
				return -1;
			number = number * 10 + (path[i] - '0');
		}
		return number;
	}
	return -1;
}

std::string random_letters(size_t count)
{
	static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
	std::random_device entropy;
	// The range includes both ends, and sizeof counts the closing zero: 63 - 2 makes 61 the last
	// index, the '9'.
	std::uniform_int_distribution<size_t> pick(0, sizeof kLetters - 2);
	std::string letters;
	for (size_t i = 0; i < count; i++)
		letters += kLetters[pick(entropy)];
	return letters;
}

// With rootToo, root counts as one of us, as for links that the system itself provides.
bool another_users(uid_t owner, bool rootToo)
{
	return owner != geteuid() && !(rootToo && owner == 0);
}

const char* kind_of(mode_t mode)
{
	if (S_ISDIR(mode))
		return "a directory";
	if (S_ISSOCK(mode))
		return "a socket";
	if (S_ISBLK(mode))
		return "a block device";
	if (S_ISCHR(mode))
		return "a character device";
	if (S_ISFIFO(mode))
		return "a FIFO";
	return "not a file";
}

// How many writers of this thread hold the termination signals, and the
// signal mask from before the first of them.
thread_local int tWritersHolding = 0;
thread_local sigset_t tMaskBefore;

// Only the thread's first writer saves and changes the mask, and only its last one restores it, so
// writers may end in any order. Each must be destroyed on the thread that opened it, since the
// count and the mask are per thread.
void hold_termination_signals()
{
	if (tWritersHolding++ > 0)
		return;
	sigset_t set;
	sigemptyset(&set);
	for (int signal : {SIGTERM, SIGINT, SIGHUP})
		sigaddset(&set, signal);
	pthread_sigmask(SIG_BLOCK, &set, &tMaskBefore);
}

// A signal that came meanwhile takes effect here, once the temporary is gone.
void release_termination_signals()
{
	if (--tWritersHolding == 0)
		pthread_sigmask(SIG_SETMASK, &tMaskBefore, nullptr);
}

int open_retrying(const char* path, int flags)
{
	int fd;
	do
		fd = open(path, flags);
	while (fd < 0 && errno == EINTR);
	return fd;
}

} // namespace

// A write that takes nothing sets no errno, so EIO stands in for it; callers build their message
// from errno.
bool write_all(int fd, const void* data, size_t size)
{
	const char* bytes = static_cast<const char*>(data);
	while (size > 0) {
		const ssize_t put = write(fd, bytes, size);
		if (put < 0 && errno == EINTR)
			continue;
		if (put <= 0) {
			if (put == 0)
				errno = EIO;
			return false;
		}
		bytes += put;
		size -= static_cast<size_t>(put);
	}
	return true;
}

std::string leaf_of(const std::string& path)
{
	const size_t slash = path.rfind('/');
	return slash == std::string::npos ? path : path.substr(slash + 1);
}

// "a" gives ".", "/a" gives "/" and "/a/b" gives "/a", so the result can always be opened as a
// directory or joined with a leaf.
std::string directory_of(const std::string& path)
{
	const size_t slash = path.rfind('/');
	if (slash == std::string::npos)
		return ".";
	return slash == 0 ? "/" : path.substr(0, slash);
}

status_t sync_directory(const std::string& directory)
{
	const int fd = open_retrying(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	if (fd < 0)
		return status_from_errno(errno);
	// The status is taken before close, which may change errno.
	const status_t status = fsync(fd) == 0 ? B_OK : status_from_errno(errno);
	close(fd);
	return status;
}

std::string errno_text(int error)
{
	return std::strerror(error);
}

// The order matters: Discard needs fDirectory still open, and the signals are let through last, so
// that one held back cannot end the process while the temporary exists.
FileWriter::~FileWriter()
{
	Discard();
	if (fFd >= 0)
		close(fFd);
	if (fDirectory >= 0)
		close(fDirectory);
	if (fHoldsSignals)
		release_termination_signals();
}

status_t FileWriter::Fail(status_t status, const std::string& why)
{
	fReason = "cannot write " + fPath + ": " + why;
	Discard();
	return status;
}

status_t FileWriter::FailErrno(const char* step)
{
	// Saved first, because building the text and removing the temporary can both change errno.
	const int error = errno;
	return Fail(status_from_errno(error), std::string(step) + errno_text(error));
}

// An empty fTemporary means that there is nothing to remove; Commit clears it after the rename.
// The name is forgotten only after the unlink, so that a record kept by the rules outlasts the
// file.
void FileWriter::Discard()
{
	if (fTemporary.empty())
		return;
	unlinkat(fDirectory, fTemporary.c_str(), 0);
	if (fRules.forgetTemporary)
		fRules.forgetTemporary(fTemporaryPath.c_str());
	fTemporary.clear();
}

status_t FileWriter::Open(const char* path, const WriteRules& rules)
{
	if (path == nullptr || path[0] == '\0') {
		fPath = "(no path)";
		return Fail(B_BAD_VALUE, "no file named");
	}
	fRules = rules;
	fPath = path;
	std::string current = path;
	struct stat info {};
	bool exists = false;
	const bool entry = rules.kind == WriteTo::OwnEntry;
	int hop = 0;
	for (;; hop++) {
		// Tested at every hop, so that a link such as /dev/stdout, which leads to /proc/self/fd/1,
		// is recognised after one step. The descriptor is duplicated because this writer closes
		// its own copy.
		if (int own = rules.kind == WriteTo::Output ? own_descriptor(current) : -1; own >= 0) {
			fFd = fcntl(own, F_DUPFD_CLOEXEC, 0);
			if (fFd < 0)
				return FailErrno("");
			if (fstat(fFd, &info) == 0 && S_ISDIR(info.st_mode))
				return Fail(B_IS_A_DIRECTORY, "it is a directory");
			fDirect = true;
			return B_OK;
		}
		if (lstat(current.c_str(), &info) != 0) {
			if (errno != ENOENT)
				return FailErrno("");
			// Nothing at the end of a link is no error: the file is then created where the link
			// points.
			break;
		}
		exists = true;
		// An own entry is never followed: the link itself is what the rename replaces.
		if (!S_ISLNK(info.st_mode) || entry)
			break;
		if (hop == kMaxLinks)
			return Fail(B_LINK_LIMIT, "too many symbolic links");
		if (another_users(info.st_uid, true))
			return Fail(B_PERMISSION_DENIED,
				current + " is a symbolic link of user " + std::to_string(info.st_uid)
					+ "; another user's link is not followed");
		char target[PATH_MAX];
		const ssize_t length = readlink(current.c_str(), target, sizeof target - 1);
		if (length <= 0)
			return FailErrno("cannot read its link: ");
		const std::string next(target, static_cast<size_t>(length));
		// A relative target counts from the link's directory: /a/b pointing to c leads to /a/c.
		current = next[0] == '/' ? next : directory_of(current) + "/" + next;
		exists = false;
	}

	if (exists && S_ISDIR(info.st_mode))
		return Fail(B_IS_A_DIRECTORY, "it is a directory");
	const bool regular = exists && S_ISREG(info.st_mode);
	// The program's own name for a node that is no file: only a name.
	const bool replaced = entry || (rules.kind == WriteTo::OwnFile && hop == 0);
	if (exists && !regular && rules.kind == WriteTo::OwnFile && !replaced)
		return Fail(B_BAD_TYPE,
			"it leads to " + std::string(kind_of(info.st_mode)) + ", not a regular file");
	if (exists && !entry) {
		if (!regular && !replaced && !S_ISCHR(info.st_mode) && !S_ISFIFO(info.st_mode))
			return Fail(B_BAD_TYPE,
				std::string("it is ") + kind_of(info.st_mode) + "; nothing is written into it");
		if (geteuid() == 0 && another_users(info.st_uid, false))
			return Fail(B_PERMISSION_DENIED,
				current + " belongs to user " + std::to_string(info.st_uid)
					+ "; root does not write another user's file");
	}
	if (exists && !regular && !replaced) {
		// A device or a FIFO is written into; the open waits for a FIFO's
		// reader, and the node opened must be the one looked at.
		fFd = open_retrying(current.c_str(), O_WRONLY | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
		struct stat opened {};
		if (fFd < 0)
			return FailErrno("");
		if (fstat(fFd, &opened) != 0 || opened.st_dev != info.st_dev
			|| opened.st_ino != info.st_ino)
			return Fail(B_BUSY, "it was replaced while it was opened");
		fDirect = true;
		return B_OK;
	}

	// Everything from here on is done in the directory opened once, so that
	// a directory swapped on the way cannot send the rename elsewhere.
	fLeaf = leaf_of(current);
	fDirectory = open_retrying(directory_of(current).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	if (fDirectory < 0)
		return FailErrno("");
	struct stat now {};
	// Looks again through the opened directory: the target must still be the same node, or still
	// be absent, as when the path was walked.
	const bool existsNow = fstatat(fDirectory, fLeaf.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0;
	if (existsNow != exists || (exists && (now.st_dev != info.st_dev || now.st_ino != info.st_ino)))
		return Fail(B_BUSY, "it was replaced while it was looked at");
	// Only a regular file hands on its mode and owner; a replaced link or other node does not.
	fExisted = regular;
	fOldMode = info.st_mode & 07777;
	fOldOwner = info.st_uid;
	fOldGroup = info.st_gid;

	// Set-id bits wait for Commit: an old mode of 04755 creates the temporary as 0755 at most, and
	// fchmod restores the rest once the content is written.
	const mode_t createMode = (regular && !rules.exactMode ? fOldMode : rules.newMode) & 0777;
	hold_termination_signals();
	fHoldsSignals = true;
	for (int attempt = 0; attempt < 100 && fFd < 0; attempt++) {
		// The name has at most 1 + 200 + 1 + 12 = 214 bytes, which leaves a long leaf within the
		// usual limit of 255.
		const std::string name = "." + fLeaf.substr(0, kTemporaryLeaf) + "." + random_letters(12);
		const std::string temporaryPath = directory_of(current) + "/" + name;
		auto create = [&] {
			return openat(fDirectory, name.c_str(),
				O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, createMode);
		};
		// keepTemporary gets the path before the file exists and runs the creation itself. It must
		// leave errno as create set it, since the loop retries only on EEXIST and EINTR.
		fFd = rules.keepTemporary ? rules.keepTemporary(temporaryPath.c_str(), create) : create();
		if (fFd >= 0) {
			fTemporary = name;
			fTemporaryPath = temporaryPath;
		} else if (errno != EEXIST && errno != EINTR)
			return FailErrno("");
	}
	if (fFd < 0)
		return Fail(B_ERROR, "no free name for a temporary file");
	// Locked while it still has its temporary name, so the file is already locked when it appears
	// under its real one.
	if (rules.lockNewFile && flock(fFd, LOCK_EX | LOCK_NB) != 0)
		return FailErrno("cannot lock the new file: ");
	return B_OK;
}

status_t FileWriter::Write(const void* data, size_t size)
{
	if (fFd < 0)
		return B_NO_INIT;
	if (size > 0 && data == nullptr)
		return Fail(B_BAD_VALUE, "no bytes");
	if (!write_all(fFd, data, size))
		return FailErrno("");
	return B_OK;
}

status_t FileWriter::Commit()
{
	if (fFd < 0)
		return B_NO_INIT;
	// Direct output went to its target as it was written; there is nothing to rename.
	if (fDirect) {
		close(fFd);
		fFd = -1;
		return B_OK;
	}
	struct stat made {};
	if (fstat(fFd, &made) != 0)
		return FailErrno("");
	// The owner first: changing it clears the set-id bits the mode then sets.
	if (fExisted && fRules.keepOwner && (made.st_uid != fOldOwner || made.st_gid != fOldGroup)
		&& fchown(fFd, fOldOwner, fOldGroup) != 0)
		return FailErrno("cannot give the new file the old one's owner: ");
	// A file that is new and has no exact mode keeps what the umask left of newMode; fchmod would
	// ignore the umask.
	const bool setMode = fRules.exactMode || fExisted;
	if (setMode && fchmod(fFd, fRules.exactMode ? fRules.newMode & 07777 : fOldMode) != 0)
		return FailErrno("cannot give the new file the old one's mode: ");
	// Set after the last write, which would otherwise change the modification time again.
	if (fRules.times != nullptr && futimens(fFd, fRules.times) != 0)
		return FailErrno("cannot set the new file's times: ");
	// Before the rename, or a crash could leave the real name on a file whose content never
	// reached the disk.
	if (fsync(fFd) != 0)
		return FailErrno("");
	// A locked file stays open past the rename, because closing it would give up the lock.
	// Otherwise fFd is cleared before the check, so that the destructor does not close it twice.
	if (!fRules.lockNewFile) {
		const int closed = close(fFd);
		fFd = -1;
		if (closed != 0)
			return FailErrno("");
	}
	if (renameat(fDirectory, fTemporary.c_str(), fDirectory, fLeaf.c_str()) != 0)
		return FailErrno("");
	if (fRules.forgetTemporary)
		fRules.forgetTemporary(fTemporaryPath.c_str());
	fTemporary.clear();
	// The rename lasts only once the directory's entry is on the disk too.
	if (fsync(fDirectory) != 0) {
		// Not through Fail: the new file is already in place, so an error from here does not mean
		// that the old content is still there.
		const int error = errno;
		fReason = fPath + " is written, but its directory could not be forced to the disk: "
			+ errno_text(error);
		return status_from_errno(error);
	}
	return B_OK;
}

status_t write_file(const char* path, const void* data, size_t size, const WriteRules& rules,
	std::string* reason)
{
	FileWriter writer;
	status_t status = writer.Open(path, rules);
	if (status == B_OK)
		status = writer.Write(data, size);
	if (status == B_OK)
		status = writer.Commit();
	// Copied while the writer still exists; on success the caller's string is left untouched.
	if (status != B_OK && reason != nullptr)
		*reason = writer.Reason();
	return status;
}

} // namespace kit
