#include "PictureFiles.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// As many symbolic links as a file the report writes may lead through.
const int kMaxLinks = 8;

} // namespace

std::string FileNameOf(const std::string& title)
{
	std::string name;
	bool gap = false;
	for (unsigned char c : title) {
		const bool keep = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
		const bool upper = c >= 'A' && c <= 'Z';
		if (keep || upper) {
			// The '-' is added when the next kept character comes, so gaps at either end leave
			// none: "(A) b" gives "a-b".
			if (gap && !name.empty())
				name += '-';
			name += upper ? static_cast<char>(c - 'A' + 'a') : static_cast<char>(c);
			gap = false;
		} else {
			gap = true;
		}
	}
	// A title with no ASCII letter or digit would otherwise give an empty name.
	return name.empty() ? "window" : name;
}

std::string PicturePath(const std::string& directory, int32 slot, const std::string& title,
	int32 page)
{
	return directory + "/" + std::to_string(slot) + "-" + FileNameOf(title)
		+ (page > 0 ? "-" + std::to_string(page) : "") + ".png";
}

std::string PreparePictureDirectory(const std::string& directory)
{
	// Symbolic links at the directory's place are followed as a file the
	// report writes follows them (FileReplace.h): only those of the caller
	// or of root, so that a link another user put in a shared directory
	// does not choose where the pictures go.
	std::string current = directory;
	for (int hop = 0;; hop++) {
		struct stat link {};
		if (lstat(current.c_str(), &link) != 0 || !S_ISLNK(link.st_mode))
			break;
		if (hop == kMaxLinks)
			return "cannot use the directory " + directory + ": " + std::strerror(ELOOP);
		if (link.st_uid != geteuid() && link.st_uid != 0)
			return "cannot use the directory " + directory + ": " + current
				+ " is a symbolic link of user " + std::to_string(link.st_uid)
				+ "; another user's link is not followed";
		char target[PATH_MAX];
		const ssize_t length = readlink(current.c_str(), target, sizeof target - 1);
		if (length <= 0)
			return "cannot use the directory " + directory + ": " + std::strerror(errno);
		const std::string next(target, static_cast<size_t>(length));
		const size_t slash = current.rfind('/');
		current = next[0] == '/' || slash == std::string::npos
			? next
			: current.substr(0, slash + 1) + next;
	}
	if (mkdir(directory.c_str(), 0755) != 0 && errno != EEXIST)
		return "cannot make the directory " + directory + ": " + std::strerror(errno);
	struct stat status {};
	if (stat(directory.c_str(), &status) != 0)
		return "cannot use the directory " + directory + ": " + std::strerror(errno);
	if (!S_ISDIR(status.st_mode))
		return "cannot use the directory " + directory + ": " + std::strerror(ENOTDIR);
	if (access(directory.c_str(), W_OK | X_OK) != 0)
		return "cannot write into " + directory + ": " + std::strerror(errno);
	return {};
}
