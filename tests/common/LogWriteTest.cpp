// The write side of the log on real files: every outcome of the start
// procedure, the heartbeat and the shutdown record.
#include <gtest/gtest.h>
#include <optional>
#include <fcntl.h>
#include <sys/stat.h>

#include "FixedTime.h"
#include "TempDir.h"
#include "myLogfile.h"

namespace {

// Present 1,000,000,000 and 3,600 s since boot: this boot began at B.
const time_t kPresent = 1000000000;
const int32 B = 999996400;
const time_t M = 999990000;  // the file's modification time before the call

time_t modification_time(const std::string& path)
{
	struct stat info{};
	stat(path.c_str(), &info);
	return info.st_mtim.tv_sec;
}

void set_modification_time(const std::string& path, time_t seconds)
{
	const timespec times[2] = {{seconds, 0}, {seconds, 0}};
	utimensat(AT_FDCWD, path.c_str(), times, 0);
}

class LogWrite : public testing::Test {
protected:
	void SetUp() override
	{
		test_clock::SetPresent(kPresent);
		test_clock::SetSinceBoot(3600000000LL);
	}
	void TearDown() override { test_clock::Release(); }

	IsolatedEnvironment env;
};

struct StartCase {
	const char* name;
	std::optional<std::vector<uint8>> before;  // nullopt: no file
	std::vector<uint8> after;
};

std::vector<uint8> Log(const std::vector<RecordSpec>& records)
{
	return LogBytes(records);
}

TEST_F(LogWrite, StartProcedureGivesEveryOutcomeOfItsTable)
{
	const int32 t = B - 5000;
	const int32 later = B + 100;
	const StartCase cases[] = {
		{"missing file gets a start record", std::nullopt, Log({{B, 0}})},
		{"empty file gets a start record", Log({}), Log({{B, 0}})},
		{"own start record continues", Log({{t, 1}, {B, 0}}), Log({{t, 1}, {B, 0}})},
		{"own start one second early continues", Log({{B - 1, 0}}), Log({{B - 1, 0}})},
		{"own start one second late continues", Log({{B + 1, 0}}), Log({{B + 1, 0}})},
		{"start of another boot gets a crash record", Log({{t, 0}}),
			Log({{t, 0}, {static_cast<int32>(M), 2}, {B, 0}})},
		{"shutdown before this boot appends a start", Log({{t, 0}, {t + 10, 1}}),
			Log({{t, 0}, {t + 10, 1}, {B, 0}})},
		{"shutdown at the boot time appends a start", Log({{t, 0}, {B, 1}}),
			Log({{t, 0}, {B, 1}, {B, 0}})},
		{"lone later shutdown appends a start", Log({{later, 1}}), Log({{later, 1}, {B, 0}})},
		{"quit and restart within the boot cuts the shutdown", Log({{B, 0}, {later, 1}}),
			Log({{B, 0}})},
		{"restart within the boot one second off cuts the shutdown",
			Log({{B + 1, 0}, {later, 1}}), Log({{B + 1, 0}})},
		{"later shutdown of another boot becomes a crash", Log({{t, 0}, {later, 1}}),
			Log({{t, 0}, {static_cast<int32>(M), 2}, {B, 0}})},
		{"later shutdown after a non-start is replaced by a start",
			Log({{t, 0}, {t, 2}, {later, 1}}), Log({{t, 0}, {t, 2}, {B, 0}})},
		{"last crash record appends a start", Log({{t, 0}, {t + 1, 2}}),
			Log({{t, 0}, {t + 1, 2}, {B, 0}})},
		{"last record of unknown kind appends a start", Log({{t, 0}, {t + 1, 7}}),
			Log({{t, 0}, {t + 1, 7}, {B, 0}})},
		{"partial record is replaced by a start", std::vector<uint8>{1, 2, 3, 4, 5},
			Log({{B, 0}})},
	};
	for (const StartCase& c : cases) {
		SCOPED_TRACE(c.name);
		const std::string path = env.LogPath();
		std::remove(path.c_str());
		if (c.before) {
			WriteBytes(path, *c.before);
			set_modification_time(path, M);
		}
		myLogfile log;
		log.WriteStart();
		EXPECT_EQ(ReadBytes(path), c.after);
	}
}

TEST_F(LogWrite, WrittenRecordsHaveZeroReservedBytes)
{
	std::vector<uint8> dirty = Log({{B - 5000, 0}});
	dirty[5] = dirty[6] = dirty[7] = 0xAA;
	WriteBytes(env.LogPath(), dirty);
	myLogfile log;
	log.WriteStart();
	log.WriteShutdown();
	std::vector<uint8> bytes = ReadBytes(env.LogPath());
	ASSERT_EQ(bytes.size(), 32u);
	for (size_t record = 1; record < 4; record++) {
		for (size_t i = 5; i < 8; i++)
			EXPECT_EQ(bytes[record * 8 + i], 0) << "record " << record;
	}
}

TEST(BootTime, IsTheClockMinusWholeSecondsSinceBoot)
{
	EXPECT_EQ(myLogfile::BootTime(1000000000, 3600999999LL), 999996400);
	EXPECT_EQ(myLogfile::BootTime(1000000000, 0), 1000000000);
	EXPECT_EQ(myLogfile::BootTime(1000000000, 999999), 1000000000);
}

TEST_F(LogWrite, HeartbeatChangesTheModificationTimeOnly)
{
	const std::vector<uint8> content = Log({{B, 0}});
	WriteBytes(env.LogPath(), content);
	set_modification_time(env.LogPath(), M);
	myLogfile log;
	log.Touch();
	EXPECT_EQ(modification_time(env.LogPath()), kPresent);
	EXPECT_EQ(ReadBytes(env.LogPath()), content);
}

TEST_F(LogWrite, ShutdownAppendsWhateverTheLastRecordIs)
{
	WriteBytes(env.LogPath(), Log({{B, 1}}));
	myLogfile log;
	log.WriteShutdown();
	EXPECT_EQ(ReadBytes(env.LogPath()),
		Log({{B, 1}, {static_cast<int32>(kPresent), 1}}));
}

TEST_F(LogWrite, FileDeletedWhileRunningIsMadeAnew)
{
	myLogfile log;
	log.WriteStart();
	std::remove(env.LogPath().c_str());
	log.Touch();
	EXPECT_TRUE(ReadBytes(env.LogPath()).empty());
	log.WriteShutdown();
	EXPECT_EQ(ReadBytes(env.LogPath()), Log({{static_cast<int32>(kPresent), 1}}));
}

TEST_F(LogWrite, MissingLogDirectoryIsLeftAlone)
{
	const std::string dir = env.Dir().File("absent");
	setenv("UPTRAQ_LOG_DIR", dir.c_str(), 1);
	myLogfile log;
	log.WriteStart();
	log.Touch();
	log.WriteShutdown();
	EXPECT_FALSE(FileExists(dir));
}

TEST_F(LogWrite, NewLogIsReadableByEveryone)
{
	myLogfile log;
	log.WriteStart();
	struct stat info{};
	ASSERT_EQ(stat(env.LogPath().c_str(), &info), 0);
	EXPECT_EQ(info.st_mode & 0044, 0044);
}

} // namespace
