/*
 * Builds the names of chart pictures and checks that their directory can take them.
 */
#include "PictureFiles.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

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
	if (mkdir(directory.c_str(), 0755) != 0 && errno != EEXIST)
		return "cannot make the directory " + directory + ": " + std::strerror(errno);
	// EEXIST says that the name is taken, not by what, so a plain file has to be ruled out here.
	struct stat status{};
	if (stat(directory.c_str(), &status) != 0)
		return "cannot use the directory " + directory + ": " + std::strerror(errno);
	if (!S_ISDIR(status.st_mode))
		return "cannot use the directory " + directory + ": " + std::strerror(ENOTDIR);
	// Creating a file in a directory needs both write and search permission.
	if (access(directory.c_str(), W_OK | X_OK) != 0)
		return "cannot write into " + directory + ": " + std::strerror(errno);
	return {};
}
