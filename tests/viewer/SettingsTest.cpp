// The settings file: eight little-endian frames, bad records replaced by the
// caller's defaults, always written whole.
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "Settings.h"
#include "TempDir.h"

namespace {

// NaN compares false with everything, itself included, so a check that only rejects sizes below a
// minimum would let it through. A frame holding NaN cannot equal its default either, so one taken
// by mistake shows up in EXPECT_EQ.
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// Stands for the slot table's defaults: distinct from every stored frame.
SlotFrames Defaults()
{
	SlotFrames frames;
	for (int32 k = 0; k < kWindowSlotCount; k++)
		frames[k] = BRect(10 * k, 10 * k, 10 * k + 50, 10 * k + 40);
	return frames;
}

SlotFrames Stored()
{
	// The .5 in the right edge shows that fractions survive the file. Halves are exact in a 32-bit
	// float, so frames read back can be compared with ==.
	SlotFrames frames;
	for (int32 k = 0; k < kWindowSlotCount; k++)
		frames[k] = BRect(300 + k, 200 + k, 700.5f + k, 450 + k);
	return frames;
}

std::vector<uint8> FileOf(const SlotFrames& frames)
{
	// Record k starts at byte k * 16 with no header before it: slot 2 fills bytes 32 to 47. The
	// short-file cases count on this layout.
	std::vector<uint8> bytes(kSettingsFileSize);
	for (int32 k = 0; k < kWindowSlotCount; k++)
		EncodeFrame(frames[k], bytes.data() + k * kFrameRecordSize);
	return bytes;
}

class SettingsFile : public testing::Test {
protected:
	// Reads over a set already holding the defaults, because ReadFrames() leaves a slot it cannot
	// fill as the caller set it.
	SlotFrames ReadBack(const std::vector<uint8>& bytes)
	{
		WriteBytes(path, bytes);
		SlotFrames frames = Defaults();
		ReadFrames(path.c_str(), &frames);
		return frames;
	}

	IsolatedEnvironment env;
	// Must stay declared after env: members are initialised in order of declaration, and this
	// initialiser calls env.
	std::string path = env.SettingsPath();
};

TEST(SettingsRecord, IsFourLittleEndianFloats)
{
	uint8 record[kFrameRecordSize];
	EncodeFrame(BRect(100, 100, 297, 250), record);
	// In the order left, top, right, bottom, lowest byte first: 100 is 0x42c80000, 297 is
	// 0x43948000 and 250 is 0x437a0000.
	const uint8 expected[kFrameRecordSize] = {0x00, 0x00, 0xc8, 0x42, 0x00, 0x00, 0xc8, 0x42, 0x00,
		0x80, 0x94, 0x43, 0x00, 0x00, 0x7a, 0x43};
	EXPECT_EQ(std::vector<uint8>(record, record + 16), std::vector<uint8>(expected, expected + 16));
	EXPECT_EQ(DecodeFrame(record), BRect(100, 100, 297, 250));
}

TEST(SettingsRecord, UsableFramesAreFinitePlaceableAndHaveAPositiveSize)
{
	// The least size is 32 each way, measured as right - left: 10 to 42 passes, 10 to 41 is
	// refused. Size has an upper bound too, as the frames spanning 60000 show.
	struct Case {
		const char* name;
		BRect frame;
		bool usable;
	} cases[] = {
		{"ordinary", BRect(100, 100, 297, 250), true},
		{"left of and above the screen", BRect(-500, -20, -100, 100), true},
		{"fractional", BRect(0.5f, 0.25f, 100.5f, 60.25f), true},
		{"as small as allowed", BRect(10, 10, 42, 42), true},
		{"a thousandth of a pixel wide", BRect(10, 10, 10.001f, 200), false},
		{"a thousandth of a pixel high", BRect(10, 10, 200, 10.001f), false},
		{"narrower than a usable window", BRect(10, 10, 41, 200), false},
		{"lower than a usable window", BRect(10, 10, 200, 41), false},
		{"the unset frame", BRect(0, 0, -1, -1), false},
		{"zero width", BRect(10, 10, 10, 50), false},
		{"zero height", BRect(10, 10, 50, 10), false},
		{"negative width", BRect(300, 10, 100, 50), false},
		{"negative height", BRect(10, 300, 50, 100), false},
		{"NaN left", BRect(kNaN, 10, 50, 50), false},
		{"NaN bottom", BRect(10, 10, 50, kNaN), false},
		{"infinite right", BRect(10, 10, kInf, 50), false},
		{"minus infinite top", BRect(10, -kInf, 50, 50), false},
		{"beyond the window system's coordinates", BRect(10, 10, 1e9f, 50), false},
		{"as large as a big screen", BRect(0, 0, 8192, 4320), true},
		{"wider than any screen", BRect(-30000, 0, 30000, 100), false},
		{"taller than any screen", BRect(0, -30000, 100, 30000), false},
	};
	for (const Case& c : cases)
		EXPECT_EQ(IsUsableFrame(c.frame), c.usable) << c.name;
}

TEST(SettingsRecord, AFrameIsOnAScreenWhenSomePartOfItIs)
{
	// Edges are inclusive, so the first screen ends at x = 1919 and the second starts at 1920. A
	// frame ending at (0, 0) still shows one pixel, while one ending at x = -1 shows none. The
	// screens differ in height, so each must be tested by itself: a frame at y 1030 to 1070 under
	// the second lies inside the box around both, yet on neither.
	const std::vector<BRect> screens = {BRect(0, 0, 1919, 1079), BRect(1920, 0, 3199, 1023)};
	struct Case {
		const char* name;
		BRect frame;
		bool on;
	} cases[] = {
		{"inside the first", BRect(100, 100, 297, 250), true},
		{"inside the second", BRect(2000, 100, 2300, 250), true},
		{"across both", BRect(1800, 100, 2100, 250), true},
		{"one corner showing", BRect(-200, -100, 0, 0), true},
		{"left of every screen", BRect(-500, 100, -1, 250), false},
		{"below the second, beside the first's bottom", BRect(2000, 1030, 2300, 1070), false},
		{"right of every screen", BRect(3200, 0, 3500, 200), false},
		{"below every screen", BRect(100, 1080, 300, 1300), false},
	};
	for (const Case& c : cases)
		EXPECT_EQ(IsOnAScreen(c.frame, screens), c.on) << c.name;
}

TEST_F(SettingsFile, FramesWhollyOffEveryScreenGetTheirDefaults)
{
	SlotFrames stored = Stored();
	// Slot 2 lies to the right of the 1280-pixel screen and slot 5 above it. Both are usable by
	// their numbers, so only the list of screens can rule them out.
	stored[2] = BRect(5000, 200, 5300, 400);
	stored[5] = BRect(300, -900, 700, -500);
	WriteBytes(path, FileOf(stored));
	SlotFrames frames = Defaults();
	ReadFrames(path.c_str(), &frames, {BRect(0, 0, 1279, 1023)});
	for (int32 k = 0; k < kWindowSlotCount; k++)
		EXPECT_EQ(frames[k], k == 2 || k == 5 ? Defaults()[k] : stored[k]) << "slot " << k;
	frames = Defaults();
	ReadFrames(path.c_str(), &frames);
	EXPECT_EQ(frames, stored) << "without known screens every usable frame is taken";
}

TEST_F(SettingsFile, OnlyARegularFileIsReadAndNothingElseBlocks)
{
	// Given a FIFO with no writer, opening it for reading would wait forever.
	ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
	// A read that waited for a writer would hang here instead of failing an expectation.
	SlotFrames frames = Defaults();
	ReadFrames(path.c_str(), &frames);
	EXPECT_EQ(frames, Defaults());
	// The FIFO has to go before a directory can take the same name. A directory can be opened for
	// reading on POSIX systems, so a successful open alone does not prove a regular file.
	unlink(path.c_str());
	ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
	ReadFrames(path.c_str(), &frames);
	EXPECT_EQ(frames, Defaults());
}

TEST_F(SettingsFile, MissingFileLeavesEveryFrameAtItsDefault)
{
	SlotFrames frames = Defaults();
	ReadFrames(path.c_str(), &frames);
	EXPECT_EQ(frames, Defaults());
	// SettingsPath() gives a null path when there is no home directory, so reading must accept
	// one.
	ReadFrames(nullptr, &frames);
	EXPECT_EQ(frames, Defaults());
}

TEST_F(SettingsFile, ShortFilesGiveDefaultsToTheRecordsTheyDoNotHoldInFull)
{
	SlotFrames stored = Stored();
	std::vector<uint8> whole = FileOf(stored);
	// The count kept is size / 16 rounded down: 40 bytes hold two records and half of a third,
	// which gets its default. Sizes on either side of a boundary, such as 127 and 128, catch a
	// reader that takes a partial record.
	struct Case {
		size_t size;
		int32 recordsKept;
	} cases[] = {{0, 0}, {5, 0}, {15, 0}, {16, 1}, {40, 2}, {127, 7}, {128, 8}, {159, 9}, {160, 10},
		{175, 10}, {176, 11}};
	for (const Case& c : cases) {
		SCOPED_TRACE(std::to_string(c.size) + " bytes");
		SlotFrames frames = ReadBack(std::vector<uint8>(whole.begin(), whole.begin() + c.size));
		for (int32 k = 0; k < kWindowSlotCount; k++)
			EXPECT_EQ(frames[k], k < c.recordsKept ? stored[k] : Defaults()[k]) << "slot " << k;
	}
}

TEST_F(SettingsFile, BadRecordsGetTheirDefaultsAndTheOthersAreKept)
{
	SlotFrames bad = Stored();
	bad[0] = BRect(kNaN, kNaN, kNaN, kNaN);
	bad[2] = BRect(100, 100, kInf, 250);
	bad[3] = BRect(-kInf, 100, 200, 250);
	bad[4] = BRect(400, 100, 200, 250); // negative width
	bad[5] = BRect(100, 400, 200, 250); // negative height
	bad[7] = BRect(0, 0, -1, -1);
	SlotFrames frames = ReadBack(FileOf(bad));
	// The good slots 1 and 6 each stand between two bad ones, so a bad record must neither end the
	// reading nor shift the records after it.
	for (int32 k : {0, 2, 3, 4, 5, 7})
		EXPECT_EQ(frames[k], Defaults()[k]) << "slot " << k;
	for (int32 k : {1, 6})
		EXPECT_EQ(frames[k], Stored()[k]) << "slot " << k;
}

TEST_F(SettingsFile, OnlyTheFirst176BytesOfALongerFileAreRead)
{
	std::vector<uint8> bytes = FileOf(Stored());
	// The tail is made of valid frames that differ from the stored ones, so reading any of it into
	// the slots would show.
	std::vector<uint8> tail = FileOf(Defaults());
	bytes.insert(bytes.end(), tail.begin(), tail.end());
	EXPECT_EQ(ReadBack(bytes), Stored());
}

TEST_F(SettingsFile, WritingGivesTheWhole176BytesReplacingALongerFile)
{
	// Longer than 176 bytes, so that a write which did not cut the file would leave old bytes at
	// the end and fail the comparison.
	WriteBytes(path, std::vector<uint8>(300, 0xab));
	WriteFrames(path.c_str(), Stored());
	EXPECT_EQ(ReadBytes(path), FileOf(Stored()));
	SlotFrames frames = Defaults();
	ReadFrames(path.c_str(), &frames);
	EXPECT_EQ(frames, Stored());
}

TEST_F(SettingsFile, LivesInTheUserSettingsDirectory)
{
	EXPECT_STREQ(SettingsPath().Path(), path.c_str());
	// Without this variable the path falls back to .config under HOME. Asking for the path must
	// not create that directory; only the call with true, made for saving, does.
	unsetenv("XDG_CONFIG_HOME");
	EXPECT_EQ(std::string(SettingsPath().Path()), env.Dir().File(".config/Uptraq_settings"));
	EXPECT_FALSE(FileExists(env.Dir().File(".config")));
	WriteFrames(SettingsPath(true).Path(), Stored());
	EXPECT_EQ(ReadBytes(env.Dir().File(".config/Uptraq_settings")), FileOf(Stored()))
		<< "a missing settings directory is made when the frames are saved";
	// XDG_CONFIG_HOME is already unset, so nothing is left to build a path from.
	unsetenv("HOME");
	EXPECT_EQ(SettingsPath().Path(), nullptr);
	WriteFrames(SettingsPath(true).Path(), Stored()); // nowhere to write: no effect, no crash
}

} // namespace
