// Well-known directories.
#pragma once

#include "SupportDefs.h"

class BPath;
class BVolume;

enum directory_which {
	// The system-wide log directory: /var/log, or $UPTRAQ_LOG_DIR when set.
	B_SYSTEM_LOG_DIRECTORY = 2012,
	// The user's settings directory: $XDG_CONFIG_HOME, else $HOME/.config.
	B_USER_SETTINGS_DIRECTORY = 3006,
};

// Sets path to the directory. With create true a missing directory is made.
// Answers B_BAD_VALUE for an unknown code and B_ENTRY_NOT_FOUND when the
// directory cannot be determined; path is then left empty. volume is unused.
status_t find_directory(directory_which which, BPath* path, bool create = false,
	BVolume* volume = nullptr);
