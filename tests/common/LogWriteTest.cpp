// The write side of the log on real files: every outcome of the start
// procedure, the heartbeat and the shutdown record.
#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "FixedTime.h"
#include "TempDir.h"
#include "myLogfile.h"

namespace {

// Present 1,000,000,000 and 3,600 s since boot: this boot began at B.
const time_t kPresent = 1000000000;
const int32 B = 999996400;
const time_t M = 999990000; // the file's modification time before the call

time_t modification_time(const std::string& path)
{
	struct stat info {};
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
	std::optional<std::vector<uint8>> before; // nullopt: no file
	std::vector<uint8> after;
};

std::vector<uint8> Log(const std::vector<RecordSpec>& records)
{
	return LogBytes(records);
}

// A record that the repair of a misaligned log inserted (LogRepair.h).
std::vector<uint8> Marked(int32 time, int8 kind)
{
	std::vector<uint8> bytes = LogBytes({{time, kind}});
	bytes[5] = 'R';
	return bytes;
}

std::vector<uint8> Join(std::vector<uint8> first, const std::vector<uint8>& second)
{
	first.insert(first.end(), second.begin(), second.end());
	return first;
}

TEST_F(LogWrite, StartProcedureGivesEveryOutcomeOfItsTable)
{
	const int32 t = B - 5000;
	const int32 later = B + 100;
	const StartCase cases[] = {
		{"missing file gets a start record", std::nullopt, Log({{B, 0}})},
		{"empty file gets a start record", Log({}), Log({{B, 0}})},
		{"a log that starts with an end is mended, then its own start continues",
			Log({{t, 1}, {B, 0}}), Join(Marked(t, 0), Log({{t, 1}, {B, 0}}))},
		{"own start one second early continues", Log({{B - 1, 0}}), Log({{B - 1, 0}})},
		{"own start one second late continues", Log({{B + 1, 0}}), Log({{B + 1, 0}})},
		{"start of another boot gets a crash record", Log({{t, 0}}),
			Log({{t, 0}, {static_cast<int32>(M), 2}, {B, 0}})},
		{"shutdown before this boot appends a start", Log({{t, 0}, {t + 10, 1}}),
			Log({{t, 0}, {t + 10, 1}, {B, 0}})},
		{"shutdown at the boot time appends a start", Log({{t, 0}, {B, 1}}),
			Log({{t, 0}, {B, 1}, {B, 0}})},
		{"a lone later shutdown is mended into a damaged entry, which ended by a crash",
			Log({{later, 1}}), Join(Marked(later, 0), Log({{static_cast<int32>(M), 2}, {B, 0}}))},
		{"quit and restart within the boot cuts the shutdown", Log({{B, 0}, {later, 1}}),
			Log({{B, 0}})},
		{"restart within the boot one second off cuts the shutdown", Log({{B + 1, 0}, {later, 1}}),
			Log({{B + 1, 0}})},
		{"later shutdown of another boot becomes a crash", Log({{t, 0}, {later, 1}}),
			Log({{t, 0}, {static_cast<int32>(M), 2}, {B, 0}})},
		{"a later shutdown after an end is mended into a damaged entry, which ended by a crash",
			Log({{t, 0}, {t, 2}, {later, 1}}),
			Join(Join(Log({{t, 0}, {t, 2}}), Marked(later, 0)),
				Log({{static_cast<int32>(M), 2}, {B, 0}}))},
		{"last crash record appends a start", Log({{t, 0}, {t + 1, 2}}),
			Log({{t, 0}, {t + 1, 2}, {B, 0}})},
		{"last record of unknown kind appends a start", Log({{t, 0}, {t + 1, 7}}),
			Log({{t, 0}, {t + 1, 7}, {B, 0}})},
		{"partial record is replaced by a start", std::vector<uint8>{1, 2, 3, 4, 5}, Log({{B, 0}})},
	};
	for (const StartCase& c : cases) {
		SCOPED_TRACE(c.name);
		const std::string path = env.LogPath();
		std::remove(path.c_str());
		std::remove(env.Dir().File("uptraqd.boot").c_str());
		if (c.before) {
			WriteBytes(path, *c.before);
			set_modification_time(path, M);
		}
		myLogfile log;
		log.WriteStart();
		EXPECT_EQ(ReadBytes(path), c.after);
	}
}

// Given a log 8 bytes short of the cap its readers load, ending in a run
// that crashed: the start writes the crash record that fits and not this
// boot's start, says so once, keeps beating (the log ends in an end record,
// so a beat stamps no run) and writes no shutdown; once the older part is
// archived, the next beat records this boot and says so.
TEST_F(LogWrite, AtTheCapTheHeartbeatGoesOnAndTheBootIsRecordedOnceThereIsRoom)
{
	const off_t cap = myLogfile::kMaxLoadSize;
	{
		const std::vector<uint8> pair = Log({{B - 9000, LOG_START}, {B - 8000, LOG_SHUTDOWN}});
		std::vector<uint8> log;
		log.reserve(static_cast<size_t>(cap));
		while (log.size() + 16 <= static_cast<size_t>(cap - 8))
			log.insert(log.end(), pair.begin(), pair.end());
		log.insert(log.end(), pair.begin(), pair.begin() + 8);
		WriteBytes(env.LogPath(), log);
	}
	set_modification_time(env.LogPath(), M);
	const std::string refusal = env.LogPath()
		+ ": cannot record this boot's start: the log would "
		  "pass 64 MiB, the most its readers load; move its older part to an archive (see "
		  "uptraqd(8))\n";
	myLogfile writer;
	testing::internal::CaptureStderr();
	EXPECT_EQ(writer.WriteStart(), B_FILE_TOO_LARGE);
	EXPECT_EQ(std::filesystem::file_size(env.LogPath()), static_cast<uintmax_t>(cap));
	test_clock::SetPresent(kPresent + 60);
	writer.Touch();
	EXPECT_EQ(modification_time(env.LogPath()), kPresent + 60) << "the heartbeat goes on";
	writer.WriteShutdown();
	EXPECT_EQ(std::filesystem::file_size(env.LogPath()), static_cast<uintmax_t>(cap));
	EXPECT_EQ(testing::internal::GetCapturedStderr(), refusal) << "said once";
	const std::vector<uint8> end = ReadBytes(env.LogPath());
	EXPECT_EQ(std::vector<uint8>(end.end() - 8, end.end()), Log({{M, LOG_CRASH}}));

	// The older part archived: the last 32 MiB kept, renamed over the log.
	const std::string kept = env.Dir().File("kept");
	WriteBytes(kept, std::vector<uint8>(end.end() - (32 << 20), end.end()));
	std::filesystem::rename(kept, env.LogPath());
	testing::internal::CaptureStderr();
	test_clock::SetPresent(kPresent + 120);
	writer.Touch();
	EXPECT_EQ(testing::internal::GetCapturedStderr(),
		env.LogPath() + ": below its cap again; this boot is recorded\n");
	const std::vector<uint8> now = ReadBytes(env.LogPath());
	ASSERT_EQ(now.size(), (size_t{32} << 20) + 8);
	EXPECT_EQ(std::vector<uint8>(now.end() - 8, now.end()), Log({{B, LOG_START}}));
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
	myLogfile log;
	log.WriteStart();
	const std::vector<uint8> content = ReadBytes(env.LogPath());
	set_modification_time(env.LogPath(), M);
	log.Touch();
	EXPECT_EQ(modification_time(env.LogPath()), kPresent);
	EXPECT_EQ(ReadBytes(env.LogPath()), content);
}

TEST_F(LogWrite, ShutdownFollowsThisBootsStartRecord)
{
	WriteBytes(env.LogPath(), Log({{B - 5000, 0}, {B - 4000, 1}}));
	myLogfile log;
	log.WriteStart();
	log.WriteShutdown();
	EXPECT_EQ(ReadBytes(env.LogPath()),
		Log({{B - 5000, 0}, {B - 4000, 1}, {B, 0}, {static_cast<int32>(kPresent), 1}}));
}

// Given a log changed behind the daemon's back while it runs, the shutdown
// record still comes right after this boot's start record, which is
// written again first where the log no longer ends with it.
TEST_F(LogWrite, LogChangedWhileRunningKeepsItsEntryWhole)
{
	const std::vector<uint8> before = Log({{B - 5000, 0}, {B - 4000, 1}});
	const int32 now = static_cast<int32>(kPresent);
	struct ChangeCase {
		const char* name;
		std::function<void(const std::string&)> change;
		std::vector<uint8> after;
	};
	const ChangeCase cases[] = {
		{"deleted", [](const std::string& path) { std::remove(path.c_str()); },
			Log({{B, 0}, {now, 1}})},
		{"cut to nothing", [](const std::string& path) { truncate(path.c_str(), 0); },
			Log({{B, 0}, {now, 1}})},
		{"cut before this boot's start",
			[](const std::string& path) { truncate(path.c_str(), 16); },
			Log({{B - 5000, 0}, {B - 4000, 1}, {B, 0}, {now, 1}})},
		{"cut into a record", [](const std::string& path) { truncate(path.c_str(), 19); },
			Log({{B - 5000, 0}, {B - 4000, 1}, {B, 0}, {now, 1}})},
		{"replaced by a log ending with another boot's start",
			[](const std::string& path) {
				WriteBytes(path + ".new", Log({{B - 5000, 0}}));
				std::rename((path + ".new").c_str(), path.c_str());
			},
			// It ended no later than this boot began.
			Log({{B - 5000, 0}, {B, 2}, {B, 0}, {now, 1}})},
	};
	for (const ChangeCase& c : cases) {
		for (bool beatBetween : {false, true}) {
			SCOPED_TRACE(std::string(c.name) + (beatBetween ? ", then a heartbeat" : ""));
			WriteBytes(env.LogPath(), before);
			{
				myLogfile log;
				log.WriteStart();
				c.change(env.LogPath());
				if (beatBetween)
					log.Touch();
				log.WriteShutdown();
			}
			EXPECT_EQ(ReadBytes(env.LogPath()), c.after);
		}
	}
}

// Given a log that another writer holds, the start procedure touches
// nothing and says so.
TEST_F(LogWrite, SecondWriterIsRefusedAndTouchesNothing)
{
	myLogfile first;
	ASSERT_EQ(first.WriteStart(), B_OK);
	const std::vector<uint8> content = ReadBytes(env.LogPath());
	set_modification_time(env.LogPath(), M);
	test_clock::SetSinceBoot(7200000000LL); // another boot time, which would add a crash
	myLogfile second;
	EXPECT_EQ(second.WriteStart(), B_BUSY);
	second.Touch();
	second.WriteShutdown();
	EXPECT_EQ(ReadBytes(env.LogPath()), content);
	EXPECT_EQ(modification_time(env.LogPath()), M);
}

// Given a symbolic link, a FIFO or a directory at the log's path, nothing
// is opened through it, read from it or written to it.
TEST_F(LogWrite, OnlyARegularFileIsTakenForTheLog)
{
	const std::string target = env.Dir().File("target");
	WriteBytes(target, Log({{B - 5000, 0}}));
	struct PathCase {
		const char* name;
		std::function<void(const std::string&)> make;
		status_t status;
	};
	const PathCase cases[] = {
		{"symbolic link to a file",
			[&](const std::string& path) { ASSERT_EQ(symlink(target.c_str(), path.c_str()), 0); },
			B_LINK_LIMIT},
		{"dangling symbolic link",
			[&](const std::string& path) {
				ASSERT_EQ(symlink((target + ".absent").c_str(), path.c_str()), 0);
			},
			B_LINK_LIMIT},
		{"FIFO", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); },
			B_BAD_TYPE},
		{"directory", [](const std::string& path) { ASSERT_EQ(mkdir(path.c_str(), 0755), 0); },
			B_IS_A_DIRECTORY},
	};
	for (const PathCase& c : cases) {
		SCOPED_TRACE(c.name);
		std::filesystem::remove_all(env.LogPath());
		c.make(env.LogPath());
		myLogfile log;
		testing::internal::CaptureStderr();
		EXPECT_EQ(log.WriteStart(), c.status);
		log.Touch();
		log.WriteShutdown();
		const std::string said = testing::internal::GetCapturedStderr();
		EXPECT_NE(said.find(env.LogPath()), std::string::npos) << said;
		EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << "said once: " << said;
		EXPECT_EQ(ReadBytes(target), Log({{B - 5000, 0}}));
		EXPECT_FALSE(FileExists(target + ".absent"));
	}
	std::filesystem::remove_all(env.LogPath());
}

// Given the kernel's boot id of the boot that wrote the last start record,
// the clock no longer decides: stepped back between boots it keeps a clean
// shutdown, stepped within a boot it keeps the boot's one entry.
TEST_F(LogWrite, BootIdDecidesWhateverTheClockDid)
{
	const std::string bootIdFile = env.Dir().File("boot_id");
	setenv("UPTRAQ_BOOT_ID_FILE", bootIdFile.c_str(), 1);
	auto boot = [&](const char* id) { WriteBytes(bootIdFile, std::vector<uint8>(id, id + 8)); };
	auto runFor = [&](time_t present, bool quit) {
		test_clock::SetPresent(present);
		myLogfile log;
		log.WriteStart();
		if (quit)
			log.WriteShutdown();
	};
	boot("boot-one");
	runFor(kPresent, true);
	// The same boot, the clock stepped forward an hour: the entry goes on,
	// its start following the clock.
	runFor(kPresent + 3600, false);
	EXPECT_EQ(ReadBytes(env.LogPath()), Log({{B + 3600, 0}}));
	runFor(kPresent + 3600, true);
	// The next boot with the clock set back a day: the clean shutdown stays.
	boot("boot-two");
	runFor(kPresent - 86400, false);
	EXPECT_EQ(ReadBytes(env.LogPath()),
		Log({{B + 3600, 0}, {static_cast<int32>(kPresent + 3600), 1}, {B - 86400, 0}}));
	unsetenv("UPTRAQ_BOOT_ID_FILE");
}

// Given a state file that cannot be written, the daemon says so once with
// the reason, records all the same, and writes it at the first heartbeat
// after it can.
TEST_F(LogWrite, AStateFileThatCannotBeWrittenIsSaidOnceAndRetriedAtEachHeartbeat)
{
	const std::string bootIdFile = env.Dir().File("boot_id");
	setenv("UPTRAQ_BOOT_ID_FILE", bootIdFile.c_str(), 1);
	WriteBytes(bootIdFile, {'b', 'o', 'o', 't', '-', 'o', 'n', 'e'});
	const std::string state = env.Dir().File("uptraqd.boot");
	ASSERT_EQ(mkdir(state.c_str(), 0755), 0);
	{
		myLogfile log;
		testing::internal::CaptureStderr();
		log.WriteStart();
		log.Touch();
		log.Touch();
		const std::string said = testing::internal::GetCapturedStderr();
		EXPECT_EQ(said,
			"cannot write " + state
				+ ": it is a directory; until it is written, "
				  "a restart of uptraqd within this boot after the clock was set may record a "
				  "false "
				  "crash and a second entry\n");
		EXPECT_EQ(ReadBytes(env.LogPath()), Log({{B, 0}})) << "recording goes on";

		ASSERT_EQ(rmdir(state.c_str()), 0);
		testing::internal::CaptureStderr();
		log.Touch();
		EXPECT_EQ(testing::internal::GetCapturedStderr(),
			state + ": written again; restarts are told from new boots\n");
		const std::vector<uint8> line = ReadBytes(state);
		EXPECT_EQ(std::string(line.begin(), line.end()), "boot-one " + std::to_string(B) + "\n");
	}
	// A restart after a clock step within the boot continues its entry.
	test_clock::SetPresent(kPresent + 7200);
	myLogfile restarted;
	restarted.WriteStart();
	EXPECT_EQ(ReadBytes(env.LogPath()), Log({{B + 7200, 0}}));
	unsetenv("UPTRAQ_BOOT_ID_FILE");
}

// Given a boot that began with a wrong clock, which NTP then set, the
// start record follows the clock in place and the entry stays one.
TEST_F(LogWrite, ClockSetWhileRunningRestampsTheStart)
{
	WriteBytes(env.LogPath(), Log({{B - 90000, 0}, {B - 80000, 1}}));
	myLogfile log;
	log.WriteStart();
	test_clock::SetPresent(kPresent + 86400); // the clock was a day behind
	log.ClockWasSet();
	log.Touch();
	log.WriteShutdown();
	EXPECT_EQ(ReadBytes(env.LogPath()),
		Log({{B - 90000, 0}, {B - 80000, 1}, {B + 86400, 0},
			{static_cast<int32>(kPresent + 86400), 1}}));
	// A clock that only ran on changes nothing.
	myLogfile again;
	again.WriteStart();
	const std::vector<uint8> before = ReadBytes(env.LogPath());
	again.ClockWasSet();
	EXPECT_EQ(ReadBytes(env.LogPath()), before);
}

TEST_F(LogWrite, TimesPast2038AreWrittenUnsigned)
{
	const time_t in2100 = 4102444800; // 2100-01-01 00:00:00 UTC
	test_clock::SetPresent(in2100);
	myLogfile log;
	log.WriteStart();
	log.WriteShutdown();
	const std::vector<uint8> bytes = ReadBytes(env.LogPath());
	ASSERT_EQ(bytes.size(), 16u);
	auto timeAt = [&](size_t record) {
		uint32 value = 0;
		for (int i = 3; i >= 0; i--)
			value = value << 8 | bytes[record * 8 + i];
		return static_cast<int64>(value);
	};
	EXPECT_EQ(timeAt(0), in2100 - 3600);
	EXPECT_EQ(timeAt(1), in2100);
}

TEST_F(LogWrite, MissingLogDirectoryIsLeftAlone)
{
	const std::string dir = env.Dir().File("absent");
	setenv("UPTRAQ_LOG_DIR", dir.c_str(), 1);
	myLogfile log;
	testing::internal::CaptureStderr();
	EXPECT_EQ(log.WriteStart(), B_ENTRY_NOT_FOUND);
	log.Touch();
	log.WriteShutdown();
	const std::string said = testing::internal::GetCapturedStderr();
	EXPECT_EQ(said, dir + "/Uptraq.log: cannot open it for writing: No such file or directory\n");
	EXPECT_FALSE(FileExists(dir));
}

TEST_F(LogWrite, NewLogIsReadableByEveryone)
{
	myLogfile log;
	log.WriteStart();
	struct stat info {};
	ASSERT_EQ(stat(env.LogPath().c_str(), &info), 0);
	EXPECT_EQ(info.st_mode & 0044, 0044);
}

} // namespace
