#include "Textfile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

const char kTextfileName[] = "uptraq.prom";

namespace {

std::string errno_text(int error)
{
	return std::strerror(error);
}

bool holds(const std::string& path, const std::string& text)
{
	std::ifstream in(path, std::ios::binary);
	if (!in)
		return false;
	const std::string current{std::istreambuf_iterator<char>(in), {}};
	return !in.bad() && current == text;
}

bool write_all(int fd, const std::string& text)
{
	size_t done = 0;
	while (done < text.size()) {
		const ssize_t put = write(fd, text.data() + done, text.size() - done);
		if (put < 0 && errno == EINTR)
			continue;
		if (put < 0)
			return false;
		if (put == 0) {
			errno = EIO;
			return false;
		}
		done += static_cast<size_t>(put);
	}
	return true;
}

// Written beside the file under a name the collector skips (it reads only
// *.prom), forced to disk, then renamed over the file.
std::string replace_file(const std::string& directory, const std::string& path,
	const std::string& text)
{
	std::string temporary = directory + "/." + kTextfileName + ".XXXXXX";
	const int fd = mkostemp(temporary.data(), O_CLOEXEC);
	if (fd < 0)
		return "cannot write in " + directory + ": " + errno_text(errno);
	// mkostemp makes the file private; node_exporter runs as another user.
	int error = 0;
	if (fchmod(fd, 0644) != 0 || !write_all(fd, text) || fsync(fd) != 0)
		error = errno;
	if (close(fd) != 0 && error == 0)
		error = errno;
	if (error != 0) {
		unlink(temporary.c_str());
		return "cannot write " + temporary + ": " + errno_text(error);
	}
	if (rename(temporary.c_str(), path.c_str()) != 0) {
		const int renameError = errno;
		unlink(temporary.c_str());
		return "cannot replace " + path + ": " + errno_text(renameError);
	}
	return {};
}

} // namespace

std::string PublishTextfile(const std::string& directory, const std::string& text,
	bool* written)
{
	*written = false;
	struct stat status{};
	if (stat(directory.c_str(), &status) != 0)
		return "cannot use the textfile directory " + directory + ": " + errno_text(errno);
	if (!S_ISDIR(status.st_mode))
		return "cannot use the textfile directory " + directory + ": " + errno_text(ENOTDIR);
	const std::string path = directory + "/" + kTextfileName;
	if (holds(path, text))
		return {};
	std::string reason = replace_file(directory, path, text);
	*written = reason.empty();
	return reason;
}
