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

TEST(PictureFiles, AreNamedBySlotAndTitle)
{
	EXPECT_EQ(PicturePath("out", 3, "minutes per hour (1 day)"), "out/3-minutes-per-hour-1-day.png");
	EXPECT_EQ(PicturePath("/a b", 4, "Logfile"), "/a b/4-logfile.png");
}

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

// What the viewer hands back, saved: each picture whole under its chart's
// name, and a stream that is no pictures, or a file that cannot be written,
// named as the failure.
TEST(PictureFrames, AreSavedUnderTheirChartsNamesOrTheFailureSaid)
{
	TempDir dir;
	std::vector<WindowReading> charts(2);
	charts[0].slot = 0;
	charts[0].title = "hours per day (1 week)";
	charts[1].slot = 6;
	charts[1].title = "endless day";
	const std::string first = PictureFrameHeader({0, 0, 3}) + "abc";
	const std::string paged = first + PictureFrameHeader({1, 2, 2}) + "de";
	struct Case {
		const char* name;
		std::string frames;
		std::string directory;
		std::string error;
		std::vector<std::string> files;
	} cases[] = {
		{"two charts, one paged", paged, "ok", "", {"0-hours-per-day-1-week.png", "6-endless-day-2.png"}},
		{"nothing drawn", "", "none", "", {}},
		{"a directory gone", first, "gone/deeper",
			"cannot write " + dir.File("gone/deeper") + "/0-hours-per-day-1-week.png: No such file or "
			"directory", {}},
		{"not a frame", "Qt says hello\n", "chatter",
			"the viewer handed back no picture but: Qt says hello", {}},
		{"a chart not asked for", PictureFrameHeader({2, 0, 1}) + "x", "stranger",
			"the viewer handed back no picture but: picture 2 0 1", {}},
		{"cut in the bytes", first + PictureFrameHeader({1, 0, 9}) + "de", "cut",
			"the viewer's pictures end in the middle of one", {"0-hours-per-day-1-week.png"}},
		{"cut in the header", first + "pict", "cut header",
			"the viewer's pictures end in the middle of one", {"0-hours-per-day-1-week.png"}},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		const std::string stream = dir.File(std::string(c.name) + ".frames");
		WriteBytes(stream, std::vector<uint8>(c.frames.begin(), c.frames.end()));
		const std::string directory = dir.File(c.directory);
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
		std::sort(files.begin(), files.end());
		EXPECT_EQ(files, c.files);
	}
	EXPECT_EQ(ReadBytes(dir.File("ok/6-endless-day-2.png")), (std::vector<uint8>{'d', 'e'}));
}

} // namespace
