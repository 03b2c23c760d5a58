// The published file: replaced as a whole, readable by the node exporter's
// user, and left alone when the figures have not changed.
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "TempDir.h"
#include "Textfile.h"

namespace {

struct stat status_of(const std::string& path)
{
	struct stat status {};
	EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
	return status;
}

std::string text_of(const std::string& path)
{
	const std::vector<uint8> bytes = ReadBytes(path);
	return std::string(bytes.begin(), bytes.end());
}

size_t entries_in(const std::string& directory)
{
	return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(directory),
		std::filesystem::directory_iterator()));
}

TEST(Textfile, IsWrittenWhole_ReadableByAll_AndLeavesNoTemporaryFile)
{
	TempDir dir;
	bool written = false;
	EXPECT_EQ(PublishTextfile(dir.Path(), "uptraq_log_boots 1\n", &written), "");
	EXPECT_TRUE(written);
	const std::string path = dir.File("uptraq.prom");
	EXPECT_EQ(text_of(path), "uptraq_log_boots 1\n");
	EXPECT_EQ(status_of(path).st_mode & 0777, 0644u);
	EXPECT_EQ(entries_in(dir.Path()), 1u);
}

TEST(Textfile, WithTheSameTextIsNotTouched_WithAnotherIsReplacedByANewFile)
{
	TempDir dir;
	const std::string path = dir.File("uptraq.prom");
	bool written = false;
	ASSERT_EQ(PublishTextfile(dir.Path(), "uptraq_log_boots 1\n", &written), "");
	const ino_t first = status_of(path).st_ino;

	EXPECT_EQ(PublishTextfile(dir.Path(), "uptraq_log_boots 1\n", &written), "");
	EXPECT_FALSE(written);
	EXPECT_EQ(status_of(path).st_ino, first);

	// A reader that opened the old file keeps reading the old text whole.
	EXPECT_EQ(PublishTextfile(dir.Path(), "uptraq_log_boots 2\n", &written), "");
	EXPECT_TRUE(written);
	EXPECT_NE(status_of(path).st_ino, first);
	EXPECT_EQ(text_of(path), "uptraq_log_boots 2\n");
	EXPECT_EQ(entries_in(dir.Path()), 1u);
}

// In a directory another user may write, whatever lies at the file's name is
// only compared with through a read that cannot wait, follow or grow, and is
// then replaced: a FIFO would hang the service, a link to /dev/zero fill its
// memory, a link elsewhere have root write there.
TEST(Textfile, WhateverLiesAtItsNameIsReplacedWithoutWaitingFollowingOrReadingOn)
{
	const std::string text = "uptraq_log_boots 1\n";
	struct Case {
		const char* name;
		void (*put)(const std::string& path, const TempDir& dir);
	} cases[] = {
		{"a FIFO", [](const std::string& path, const TempDir&) { mkfifo(path.c_str(), 0666); }},
		{"a link to an endless device",
			[](const std::string& path, const TempDir&) { symlink("/dev/zero", path.c_str()); }},
		{"a link to a file elsewhere",
			[](const std::string& path, const TempDir& dir) {
				WriteBytes(dir.File("elsewhere"), {'x'});
				symlink(dir.File("elsewhere").c_str(), path.c_str());
			}},
		{"a file holding the text and more",
			[](const std::string& path, const TempDir&) {
				const std::string longer = "uptraq_log_boots 1\nuptraq_log_boots 1\n";
				WriteBytes(path, std::vector<uint8>(longer.begin(), longer.end()));
			}},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		TempDir dir;
		const std::string path = dir.File("uptraq.prom");
		c.put(path, dir);
		bool written = false;
		EXPECT_EQ(PublishTextfile(dir.Path(), text, &written), "");
		EXPECT_TRUE(written);
		struct stat status {};
		ASSERT_EQ(lstat(path.c_str(), &status), 0);
		EXPECT_TRUE(S_ISREG(status.st_mode));
		EXPECT_EQ(text_of(path), text);
		if (FileExists(dir.File("elsewhere"))) {
			EXPECT_EQ(text_of(dir.File("elsewhere")), "x");
		}
	}
}

TEST(Textfile, NeedsAnExistingDirectory_AndSaysWhichOneItLacks)
{
	TempDir dir;
	WriteBytes(dir.File("plain"), {'x'});
	const struct {
		std::string directory;
		std::string reason;
	} cases[] = {
		{dir.File("missing"),
			"cannot use the textfile directory " + dir.File("missing")
				+ ": No such file or directory"},
		{dir.File("plain"),
			"cannot use the textfile directory " + dir.File("plain") + ": Not a directory"},
	};
	for (const auto& c : cases) {
		bool written = true;
		EXPECT_EQ(PublishTextfile(c.directory, "x 1\n", &written), c.reason);
		EXPECT_FALSE(written);
	}
	EXPECT_FALSE(FileExists(dir.File("missing")));
	EXPECT_EQ(text_of(dir.File("plain")), "x");
}

} // namespace
