// Replacing a file in one piece: a reader or a crash sees the old contents or
// the new, whole; nothing is left beside the file.
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "FileReplace.h"
#include "TempDir.h"

namespace {

mode_t ModeOf(const std::string& path)
{
	struct stat info{};
	EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
	return info.st_mode & 07777;
}

const std::vector<uint8> kNew = {1, 2, 3, 4, 5};

TEST(FileReplace, ALongerFileIsReplacedWholeAndKeepsItsMode)
{
	TempDir dir;
	const std::string path = dir.File("settings");
	WriteBytes(path, std::vector<uint8>(300, 0xab));
	ASSERT_EQ(chmod(path.c_str(), 0600), 0);
	ASSERT_EQ(kit::replace_file(path.c_str(), kNew.data(), kNew.size()), B_OK);
	EXPECT_EQ(ReadBytes(path), kNew);
	EXPECT_EQ(ModeOf(path), 0600u);
	EXPECT_EQ(DirectoryEntries(dir.Path()), std::vector<std::string>{"settings"}) << "no temporary left";
}

TEST(FileReplace, ANewFileIsReadableByEveryoneLessTheUmask)
{
	TempDir dir;
	const std::string path = dir.File("settings");
	const mode_t previous = umask(022);
	EXPECT_EQ(kit::replace_file(path.c_str(), kNew.data(), kNew.size()), B_OK);
	umask(previous);
	EXPECT_EQ(ReadBytes(path), kNew);
	EXPECT_EQ(ModeOf(path), 0644u);
}

TEST(FileReplace, ALinkKeepsPointingAtTheReplacedFile)
{
	TempDir dir;
	ASSERT_EQ(mkdir(dir.File("kept").c_str(), 0755), 0);
	WriteBytes(dir.File("kept/settings"), {9});
	ASSERT_EQ(symlink("kept/settings", dir.File("settings").c_str()), 0);
	ASSERT_EQ(kit::replace_file(dir.File("settings").c_str(), kNew.data(), kNew.size()), B_OK);
	struct stat info{};
	ASSERT_EQ(lstat(dir.File("settings").c_str(), &info), 0);
	EXPECT_TRUE(S_ISLNK(info.st_mode));
	EXPECT_EQ(ReadBytes(dir.File("kept/settings")), kNew);
	EXPECT_EQ(DirectoryEntries(dir.File("kept")), std::vector<std::string>{"settings"});
}

TEST(FileReplace, AFailedReplacementLeavesEverythingAsItWas)
{
	TempDir dir;
	ASSERT_EQ(mkdir(dir.File("in the way").c_str(), 0755), 0);
	WriteBytes(dir.File("in the way/inside"), {7});
	struct Case {
		const char* name;
		std::string path;
		status_t status;
	} cases[] = {
		{"no such directory", dir.File("missing/settings"), B_ENTRY_NOT_FOUND},
		{"a directory where the file belongs", dir.File("in the way"), B_IS_A_DIRECTORY},
		{"no path", "", B_BAD_VALUE},
	};
	for (const Case& c : cases) {
		EXPECT_EQ(kit::replace_file(c.path.c_str(), kNew.data(), kNew.size()), c.status) << c.name;
		EXPECT_EQ(DirectoryEntries(dir.Path()), std::vector<std::string>{"in the way"}) << c.name;
	}
	EXPECT_EQ(ReadBytes(dir.File("in the way/inside")), std::vector<uint8>{7});
	EXPECT_EQ(kit::replace_file(nullptr, kNew.data(), kNew.size()), B_BAD_VALUE);
}

} // namespace
