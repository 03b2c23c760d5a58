/*
 * Gives tests a private directory and environment, and reads, writes and lists files in them.
 * IsolatedEnvironment builds on TempDir: its fDir exists before the constructor body fills it and
 * is removed after the destructor body has run. LogBytes makes the bytes of a log that WriteBytes
 * can then store.
 */
#include "TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

TempDir::TempDir()
{
	// mkdtemp replaces the X's in place, so it needs a writable string, which then holds the real
	// path.
	std::string pattern = (std::filesystem::temp_directory_path() / "uptraq-test-XXXXXX").string();
	if (mkdtemp(pattern.data()) == nullptr)
		throw std::runtime_error("cannot make a temporary directory");
	fPath = pattern;
}

TempDir::~TempDir()
{
	// With an error code, a failed removal does not throw out of the destructor.
	std::error_code ignored;
	std::filesystem::remove_all(fPath, ignored);
}

IsolatedEnvironment::IsolatedEnvironment()
{
	std::filesystem::create_directory(fDir.File("config"));
	std::filesystem::create_directory(fDir.File("run"));
	// A runtime directory is private to its user.
	std::filesystem::permissions(fDir.File("run"), std::filesystem::perms::owner_all);
	setenv("UPTRAQ_LOG_DIR", fDir.Path().c_str(), 1);
	setenv("HOME", fDir.Path().c_str(), 1);
	setenv("XDG_CONFIG_HOME", fDir.File("config").c_str(), 1);
	setenv("XDG_RUNTIME_DIR", fDir.File("run").c_str(), 1);
}

IsolatedEnvironment::~IsolatedEnvironment()
{
	unsetenv("UPTRAQ_LOG_DIR");
}

// A file that cannot be opened gives an empty vector.
std::vector<uint8> ReadBytes(const std::string& path)
{
	std::ifstream in(path, std::ios::binary);
	return std::vector<uint8>(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string& path, const std::vector<uint8>& bytes)
{
	std::ofstream out(path, std::ios::binary | std::ios::trunc);
	out.write(reinterpret_cast<const char*>(bytes.data()),
		static_cast<std::streamsize>(bytes.size()));
}

bool FileExists(const std::string& path)
{
	return std::filesystem::exists(path);
}

// Eight bytes a record: the time with its lowest byte first, the kind, three zeros. {100, 1}
// becomes 100 0 0 0 1 0 0 0.
std::vector<uint8> LogBytes(const std::vector<RecordSpec>& records)
{
	std::vector<uint8> bytes;
	for (const RecordSpec& record : records) {
		uint32 time = static_cast<uint32>(record.time);
		for (int shift = 0; shift < 32; shift += 8)
			bytes.push_back(static_cast<uint8>(time >> shift));
		bytes.push_back(static_cast<uint8>(record.kind));
		bytes.insert(bytes.end(), 3, 0);
	}
	return bytes;
}

std::vector<std::string> DirectoryEntries(const std::string& directory)
{
	std::vector<std::string> names;
	std::error_code error;
	for (const auto& entry : std::filesystem::directory_iterator(directory, error))
		names.push_back(entry.path().filename().string());
	return names;
}
