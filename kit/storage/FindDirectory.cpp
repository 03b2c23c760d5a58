/*
 * Picks a well-known directory from the environment, with fallbacks, and hands it to the caller's
 * BPath, making it first when asked. A variable set to nothing counts as unset: with
 * XDG_CONFIG_HOME empty and HOME=/home/me, the settings directory is /home/me/.config.
 */
#include "FindDirectory.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

#include "Path.h"

namespace {

const char* non_empty_env(const char* name)
{
	const char* value = std::getenv(name);
	return value != nullptr && value[0] != '\0' ? value : nullptr;
}

std::string directory_for(directory_which which)
{
	switch (which) {
		case B_SYSTEM_LOG_DIRECTORY:
			if (const char* dir = non_empty_env("UPTRAQ_LOG_DIR"))
				return dir;
			return "/var/log";
		case B_USER_SETTINGS_DIRECTORY:
			if (const char* dir = non_empty_env("XDG_CONFIG_HOME"))
				return dir;
			if (const char* home = non_empty_env("HOME"))
				return std::string(home) + "/.config";
			return {};
	}
	return {};
}

} // namespace

status_t find_directory(directory_which which, BPath* path, bool create, BVolume*)
{
	if (path == nullptr)
		return B_BAD_VALUE;
	if (which != B_SYSTEM_LOG_DIRECTORY && which != B_USER_SETTINGS_DIRECTORY) {
		path->Unset();
		return B_BAD_VALUE;
	}
	std::string dir = directory_for(which);
	if (dir.empty()) {
		path->Unset();
		return B_ENTRY_NOT_FOUND;
	}
	// mkdir() makes the last part only, so a missing parent is an error; a name already there is
	// not.
	if (create && mkdir(dir.c_str(), 0755) != 0 && errno != EEXIST)
		return status_from_errno(errno);
	return path->SetTo(dir.c_str());
}
