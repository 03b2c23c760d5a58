#include "PictureFiles.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "ReportFormats.h"

std::string PicturePath(const std::string& directory, int32 slot, const std::string& title)
{
	return directory + "/" + std::to_string(slot) + "-" + FileNameOf(title) + ".png";
}

std::string PreparePictureDirectory(const std::string& directory)
{
	if (mkdir(directory.c_str(), 0755) != 0 && errno != EEXIST)
		return "cannot make the directory " + directory + ": " + std::strerror(errno);
	struct stat status{};
	if (stat(directory.c_str(), &status) != 0)
		return "cannot use the directory " + directory + ": " + std::strerror(errno);
	if (!S_ISDIR(status.st_mode))
		return "cannot use the directory " + directory + ": " + std::strerror(ENOTDIR);
	if (access(directory.c_str(), W_OK | X_OK) != 0)
		return "cannot write into " + directory + ": " + std::strerror(errno);
	return {};
}
