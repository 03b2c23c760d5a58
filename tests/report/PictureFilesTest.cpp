// Where the pictures go, and why a directory cannot take them.
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>

#include "PictureFiles.h"
#include "TempDir.h"

namespace {

// The name is the slot number, a dash and the title as FileNameOf writes it. The directory is put
// in front unchanged, spaces included.
TEST(PictureFiles, AreNamedBySlotAndTitle)
{
	EXPECT_EQ(PicturePath("out", 3, "minutes per hour (1 day)"), "out/3-minutes-per-hour-1-day.png");
	EXPECT_EQ(PicturePath("/a b", 4, "Logfile"), "/a b/4-logfile.png");
}

// The second call must succeed on a directory that already holds a file, and must not empty it.
TEST(PictureFiles, AMissingDirectoryIsMadeAndAnExistingOneKept)
{
	TempDir dir;
	const std::string pictures = dir.File("pictures");
	EXPECT_EQ(PreparePictureDirectory(pictures), "");
	EXPECT_TRUE(std::filesystem::is_directory(pictures));
	WriteBytes(pictures + "/kept", {1});
	EXPECT_EQ(PreparePictureDirectory(pictures), "");
	EXPECT_TRUE(FileExists(pictures + "/kept"));
}

// Only the last level is made: "no" is missing, so "no/such" fails. A path that exists but is a
// plain file gets the other wording, "cannot use".
TEST(PictureFiles, ADirectoryThatCannotBeUsedSaysWhy)
{
	TempDir dir;
	WriteBytes(dir.File("file"), {1});
	struct Case {
		std::string directory;
		std::string error;
	} cases[] = {
		{dir.File("file"), "cannot use the directory " + dir.File("file") + ": Not a directory"},
		{dir.File("no/such"),
			"cannot make the directory " + dir.File("no/such") + ": No such file or directory"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.directory);
		EXPECT_EQ(PreparePictureDirectory(c.directory), c.error);
	}
}

} // namespace
