// Where the pictures go, and why a directory cannot take them.
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include "PictureFiles.h"
#include "PictureRequest.h"
#include "TempDir.h"
#include "ViewerPictures.h"

namespace {

// The directory is used as given, blank included; only the title is turned into a file name. The
// slot number in front keeps two charts apart even if their titles come down to the same words.
TEST(PictureFiles, AreNamedBySlotAndTitle)
{
	EXPECT_EQ(PicturePath("out", 3, "minutes per hour (1 day)"),
		"out/3-minutes-per-hour-1-day.png");
	EXPECT_EQ(PicturePath("/a b", 4, "Logfile"), "/a b/4-logfile.png");
}

// An empty string means success. The second call finds the directory already there and must leave
// the file in it alone, so a report can be written to the same place again.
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

// Only the last level is made, so "no/such" fails because "no" does not exist. The end of each
// message is the system's own text for the error.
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

// Given a symbolic link at the picture directory's place, it is followed
// only when it is the caller's or root's, as for a file the report writes:
// another user's link in a shared directory does not choose where the
// pictures go.
TEST(PictureFiles, AnotherUsersLinkAtTheDirectoryIsNotFollowed)
{
	TempDir dir;
	const std::string target = dir.File("target");
	ASSERT_TRUE(std::filesystem::create_directory(target));
	const std::string own = dir.File("own");
	ASSERT_EQ(symlink(target.c_str(), own.c_str()), 0);
	EXPECT_EQ(PreparePictureDirectory(own), "") << "the caller's link is followed";
	// The caller's own link has been checked by now, so that half runs for every user; the rest
	// needs root, as only root may give a file away.
	if (geteuid() != 0)
		GTEST_SKIP() << "needs root, to give a link to another user";
	const std::string foreign = dir.File("foreign");
	ASSERT_EQ(symlink(target.c_str(), foreign.c_str()), 0);
	// lchown changes the owner of the link itself, where chown would follow it and change the
	// target.
	ASSERT_EQ(lchown(foreign.c_str(), 65534, 65534), 0);
	EXPECT_EQ(PreparePictureDirectory(foreign),
		"cannot use the directory " + foreign + ": " + foreign
			+ " is a symbolic link of user 65534; another user's link is not followed");
}

// What the viewer hands back, saved: each picture whole under its chart's
// name, and a stream that is no pictures, or a file that cannot be written,
// named as the failure.
TEST(PictureFrames, AreSavedUnderTheirChartsNamesOrTheFailureSaid)
{
	TempDir dir;
	// A frame names its chart by index in this vector and not by slot. With slot 6 at index 1,
	// mixing up the two would give a wrong file name or no chart at all.
	std::vector<WindowReading> charts(2);
	charts[0].slot = 0;
	charts[0].title = "hours per day (1 week)";
	charts[1].slot = 6;
	charts[1].title = "endless day";
	// The header holds the chart's index, the page and the number of bytes that follow. {1, 2, 2}
	// is therefore charts[1], page 2, two bytes, saved as 6-endless-day-2.png; page 0 adds no
	// number to the name.
	const std::string first = PictureFrameHeader({0, 0, 3}) + "abc";
	const std::string paged = first + PictureFrameHeader({1, 2, 2}) + "de";
	struct Case {
		const char* name;
		std::string frames;
		std::string directory;
		std::string error;
		std::vector<std::string> files;
	} cases[] = {
		{"two charts, one paged", paged, "ok", "",
			{"0-hours-per-day-1-week.png", "6-endless-day-2.png"}},
		{"nothing drawn", "", "none", "", {}},
		{"a directory gone", first, "gone/deeper",
			"cannot write " + dir.File("gone/deeper")
				+ "/0-hours-per-day-1-week.png: No such file or "
				  "directory",
			{}},
		{"not a frame", "Qt says hello\n", "chatter",
			"the viewer handed back no picture but: Qt says hello", {}},
		{"a chart not asked for", PictureFrameHeader({2, 0, 1}) + "x", "stranger",
			"the viewer handed back no picture but: picture 2 0 1", {}},
		{"cut in the bytes", first + PictureFrameHeader({1, 0, 9}) + "de", "cut",
			"the viewer's pictures end in the middle of one", {"0-hours-per-day-1-week.png"}},
		{"cut in the header", first + "pict", "cut header",
			"the viewer's pictures end in the middle of one", {"0-hours-per-day-1-week.png"}},
	};
	// In the cut cases the first picture is complete and stays, while the broken one leaves no
	// file. One header promises 9 bytes where only 2 follow, the other stops within its first
	// word.
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		const std::string stream = dir.File(std::string(c.name) + ".frames");
		WriteBytes(stream, std::vector<uint8>(c.frames.begin(), c.frames.end()));
		const std::string directory = dir.File(c.directory);
		// A name with a slash belongs to the case that needs its directory missing, so it is not
		// made.
		if (c.directory.find('/') == std::string::npos) {
			ASSERT_EQ(PreparePictureDirectory(directory), "");
		}
		const int fd = open(stream.c_str(), O_RDONLY | O_CLOEXEC);
		ASSERT_GE(fd, 0);
		EXPECT_EQ(SavePictureFrames(fd, charts, directory), c.error);
		close(fd);
		std::vector<std::string> files;
		if (std::filesystem::is_directory(directory)) {
			for (const auto& entry : std::filesystem::directory_iterator(directory))
				files.push_back(entry.path().filename().string());
		}
		// A directory is listed in no particular order, so the names are sorted before they are
		// compared.
		std::sort(files.begin(), files.end());
		EXPECT_EQ(files, c.files);
	}
	// The bytes are checked as well as the name: the file holds the picture alone, without its
	// header.
	EXPECT_EQ(ReadBytes(dir.File("ok/6-endless-day-2.png")), (std::vector<uint8>{'d', 'e'}));
}

} // namespace
