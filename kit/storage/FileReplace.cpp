#include "FileReplace.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace kit {

namespace {

// Where the bytes really go: a link's target, so that a settings file kept
// elsewhere through a link stays there.
std::string resolve_link(const char* path)
{
	struct stat info{};
	if (lstat(path, &info) == 0 && S_ISLNK(info.st_mode)) {
		char target[PATH_MAX];
		if (realpath(path, target) != nullptr)
			return target;
	}
	return path;
}

std::string directory_of(const std::string& path)
{
	const size_t slash = path.rfind('/');
	if (slash == std::string::npos)
		return ".";
	return slash == 0 ? "/" : path.substr(0, slash);
}

// A new file beside path, made exclusively so that nothing existing (a file
// or a link another program put there) is ever opened.
int create_temporary(const std::string& path, std::string* name)
{
	static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
	std::random_device entropy;
	std::uniform_int_distribution<size_t> pick(0, sizeof kLetters - 2);
	for (int attempt = 0; attempt < 100; attempt++) {
		std::string candidate = path + ".";
		for (int i = 0; i < 6; i++)
			candidate += kLetters[pick(entropy)];
		const int fd = open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
			0644);
		if (fd >= 0 || errno != EEXIST) {
			*name = candidate;
			return fd;
		}
	}
	errno = EEXIST;
	return -1;
}

bool write_all(int fd, const void* data, size_t size)
{
	size_t done = 0;
	while (done < size) {
		const ssize_t put = write(fd, static_cast<const char*>(data) + done, size - done);
		if (put < 0 && errno == EINTR)
			continue;
		if (put < 0)
			return false;
		done += static_cast<size_t>(put);
	}
	return true;
}

// The rename is durable only once the directory's entry is on the disk.
void sync_directory(const std::string& directory)
{
	const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	if (fd < 0)
		return;
	fsync(fd);
	close(fd);
}

} // namespace

status_t replace_file(const char* path, const void* data, size_t size)
{
	if (path == nullptr || path[0] == '\0' || (data == nullptr && size > 0))
		return B_BAD_VALUE;
	const std::string target = resolve_link(path);
	std::string temporary;
	const int fd = create_temporary(target, &temporary);
	if (fd < 0)
		return status_from_errno(errno);

	struct stat old{};
	bool written = (stat(target.c_str(), &old) != 0 || !S_ISREG(old.st_mode)
						|| fchmod(fd, old.st_mode & 07777) == 0)
		&& write_all(fd, data, size) && fsync(fd) == 0;
	int error = written ? 0 : errno;
	if (close(fd) != 0 && error == 0)
		error = errno;
	if (error == 0 && rename(temporary.c_str(), target.c_str()) != 0)
		error = errno;
	if (error != 0) {
		unlink(temporary.c_str());
		return status_from_errno(error);
	}
	sync_directory(directory_of(target));
	return B_OK;
}

} // namespace kit
