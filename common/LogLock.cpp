/*
 * Opens the log for its one writer, and finds the process that is that writer. The opening checks
 * the hard links before it takes the lock, and answers B_OK only with the lock held. The search
 * goes through the kernel's table of locks and returns the first holder that fits.
 */
#include "LogLock.h"

#include <FileReplace.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

// An inode number is unique only within its device, so both must agree.
bool same_file(const struct stat& a, const struct stat& b)
{
	return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether process pid has the file open; false when its descriptors cannot
// be read.
bool has_open(pid_t pid, const struct stat& file)
{
	std::error_code error;
	// With the error code, a directory that is missing or may not be opened gives an empty range
	// instead of an exception.
	for (const auto& entry :
		std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
		struct stat open {};
		if (stat(entry.path().c_str(), &open) == 0 && same_file(open, file))
			return true;
	}
	return false;
}

} // namespace

status_t open_log_as_writer(const char* path, BFile* file, uint32 extraMode, std::string* refusal)
{
	status_t status = file->SetToRegularFile(path, B_READ_WRITE | extraMode);
	if (status == B_PERMISSION_DENIED || status == B_READ_ONLY_DEVICE) {
		// Not writable here, but another writer may still hold it: that is
		// the answer then, whoever this process is.
		if (file->SetToRegularFile(path, B_READ_ONLY) == B_OK && file->Lock() == B_BUSY)
			status = B_BUSY;
		// This also gives up the lock if the attempt above got it; the open's error is then the
		// answer.
		file->Unset();
		return status;
	}
	if (status != B_OK)
		return status;
	uid_t owner = 0;
	uint32 links = 0;
	struct stat directory {};
	status = file->GetOwnerAndLinks(&owner, &links);
	// A file of user 1000 with two links in root's directory is refused. A directory that cannot
	// be examined counts as someone else's.
	if (status == B_OK && links > 1 && owner != 0
		&& (stat(kit::directory_of(path).c_str(), &directory) != 0 || owner != directory.st_uid)) {
		if (refusal != nullptr)
			*refusal = std::string(path) + " is a hard link of user " + std::to_string(owner)
				+ ", who does not own its directory; nothing is written through another user's "
				  "link";
		status = B_PERMISSION_DENIED;
	}
	if (status == B_OK)
		status = file->Lock();
	if (status != B_OK)
		file->Unset();
	return status;
}

pid_t log_writer_pid(const char* path)
{
	struct stat file {};
	if (stat(path, &file) != 0)
		return 0;
	// A line: "1: FLOCK  ADVISORY  WRITE 8232 fe:00:10977133 0 EOF"; a
	// waiter's has "->" after the number.
	std::ifstream locks("/proc/locks");
	std::string line;
	while (std::getline(locks, line)) {
		std::istringstream fields(line);
		std::string number, kind, mode, access, place;
		long pid = 0;
		// For a waiter, "->" is read as the kind, so its line is skipped.
		if (!(fields >> number >> kind >> mode >> access >> pid >> place) || kind != "FLOCK"
			|| access != "WRITE" || pid <= 0)
			continue;
		unsigned int major_number = 0, minor_number = 0;
		unsigned long long inode = 0;
		// The device is hexadecimal, the inode decimal: "fe:00:10977133" is major 254, minor 0,
		// inode 10977133.
		if (std::sscanf(place.c_str(), "%x:%x:%llu", &major_number, &minor_number, &inode) != 3
			|| inode != file.st_ino)
			continue;
		const bool sameDevice
			= major_number == major(file.st_dev) && minor_number == minor(file.st_dev);
		if (sameDevice || has_open(static_cast<pid_t>(pid), file))
			return static_cast<pid_t>(pid);
	}
	return 0;
}
