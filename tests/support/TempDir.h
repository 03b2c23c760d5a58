// A fresh temporary directory, removed with everything in it at the end.
#pragma once

#include <string>
#include <vector>

#include "SupportDefs.h"

class TempDir {
public:
	TempDir();
	~TempDir();
	TempDir(const TempDir&) = delete;
	TempDir& operator=(const TempDir&) = delete;

	const std::string& Path() const { return fPath; }
	std::string File(const std::string& leaf) const { return fPath + "/" + leaf; }

private:
	std::string fPath;
};

// Points UPTRAQ_LOG_DIR, HOME, XDG_CONFIG_HOME and XDG_RUNTIME_DIR at a fresh
// directory for the life of the object, so that nothing real is touched.
class IsolatedEnvironment {
public:
	IsolatedEnvironment();
	~IsolatedEnvironment();

	const TempDir& Dir() const { return fDir; }
	std::string LogPath() const { return fDir.File("Uptraq.log"); }
	std::string SettingsPath() const { return fDir.File("config/Uptraq_settings"); }

private:
	TempDir fDir;
};

std::vector<uint8> ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::vector<uint8>& bytes);
bool FileExists(const std::string& path);
// The names in a directory, "." and ".." left out, in no particular order;
// none when it cannot be read.
std::vector<std::string> DirectoryEntries(const std::string& directory);

// Log records as they lie on disk.
struct RecordSpec {
	int32 time;
	int8 kind;
};
std::vector<uint8> LogBytes(const std::vector<RecordSpec>& records);
