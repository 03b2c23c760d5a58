// The real uptraqd as a process: a temporary log directory, the real-time
// clock fixed by libfaketime (the time since boot stays real), and real
// signals.
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "Process.h"
#include "TempDir.h"

namespace {

// Each test launches the daemon through Start with a chosen date and boot id, waits until the log
// file reaches an expected size, then ends the process with a signal and inspects the bytes left
// behind. The log is the shared state: 8-byte records, a little-endian time in bytes 0 to 3 and a
// kind in byte 4, where 0 is a start, 1 a shutdown and 2 a crash. Its modification time serves as
// the last heartbeat.
const time_t kBootDay = 946684800; // 2000-01-01 00:00:00 UTC

class Daemon : public testing::Test {
protected:
	// Starts uptraqd with the real-time clock starting at present, in the
	// boot whose kernel boot id is bootId.
	std::unique_ptr<ChildProcess> Start(time_t present, const std::string& bootId = "first",
		std::vector<std::string> extra = {}, const std::vector<std::string>& arguments = {},
		const char* program = UPTRAQD_PATH)
	{
		char fake[64];
		struct tm fields {};
		gmtime_r(&present, &fields);
		strftime(fake, sizeof fake, "FAKETIME=@%Y-%m-%d %H:%M:%S", &fields);
		const std::string idFile = env.Dir().File("boot_id." + bootId);
		WriteBytes(idFile, std::vector<uint8>(bootId.begin(), bootId.end()));
		// The leading @ lets the faked clock run on from that date instead of freezing. TZ=UTC
		// matches the gmtime_r text above, and NO_FAKE_STAT keeps file times unshifted, since the
		// tests set and compare them as absolute values.
		extra.insert(extra.begin(),
			{"LD_PRELOAD=" FAKETIME_LIBRARY, fake, "FAKETIME_DONT_FAKE_MONOTONIC=1",
				"NO_FAKE_STAT=1", "TZ=UTC", "UPTRAQ_BOOT_ID_FILE=" + idFile});
		return std::make_unique<ChildProcess>(program, extra, arguments);
	}

	// The boot time the daemon computes with its clock starting at present.
	static int32 BootTime(time_t present)
	{
		// CLOCK_BOOTTIME also counts suspended time. With 1000 seconds since boot, kBootDay gives
		// 946683800.
		timespec sinceBoot{};
		clock_gettime(CLOCK_BOOTTIME, &sinceBoot);
		return static_cast<int32>(present - sinceBoot.tv_sec);
	}

	std::vector<uint8> Log() const { return ReadBytes(env.LogPath()); }

	bool LogHas(size_t records) const { return Log().size() == records * 8; }

	static int32 TimeAt(const std::vector<uint8>& log, size_t record)
	{
		uint32 value = 0;
		// Goes from the highest byte down: 80 43 6D 38 in the file becomes 0x386D4380, which is
		// 946684800.
		for (int i = 3; i >= 0; i--)
			value = value << 8 | log[record * 8 + i];
		return static_cast<int32>(value);
	}
	static int8 KindAt(const std::vector<uint8>& log, size_t record)
	{
		return static_cast<int8>(log[record * 8 + 4]);
	}

	void ExpectStartOfBootAt(size_t record, time_t present)
	{
		std::vector<uint8> log = Log();
		ASSERT_GT(log.size(), record * 8);
		EXPECT_EQ(KindAt(log, record), 0);
		// Two seconds of slack cover the delay between the daemon's reading of the clocks and this
		// one.
		EXPECT_NEAR(TimeAt(log, record), BootTime(present), 2);
	}

	IsolatedEnvironment env;
};

TEST_F(Daemon, RecordsTheBootAndTheShutdownOnEachTerminationSignal)
{
	for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
		SCOPED_TRACE(strsignal(signal));
		// Each signal needs an empty log, or the two records of the previous round would keep
		// LogHas(1) from holding.
		std::remove(env.LogPath().c_str());
		auto daemon = Start(kBootDay);
		ASSERT_TRUE(WaitFor([&] { return LogHas(1); }));
		ExpectStartOfBootAt(0, kBootDay);
		daemon->Signal(signal);
		EXPECT_EQ(daemon->Wait(), 0);
		std::vector<uint8> log = Log();
		ASSERT_EQ(log.size(), 16u);
		EXPECT_EQ(KindAt(log, 1), 1);
		EXPECT_NEAR(TimeAt(log, 1), kBootDay, 2);
	}
}

TEST_F(Daemon, RestartWithinTheBootContinuesItsEntry)
{
	auto first = Start(kBootDay);
	ASSERT_TRUE(WaitFor([&] { return LogHas(1); }));
	first->Signal(SIGTERM);
	ASSERT_EQ(first->Wait(), 0);
	ASSERT_TRUE(LogHas(2));

	// After a clean quit the shutdown record is taken back...
	auto second = Start(kBootDay);
	// The log shrinks from 16 bytes to 8 here, so this wait ends only once the shutdown record is
	// gone.
	ASSERT_TRUE(WaitFor([&] { return LogHas(1); }));
	// ...and after a kill nothing is added.
	second->Signal(SIGKILL);
	second->Wait();
	const std::vector<uint8> afterKill = Log();
	auto third = Start(kBootDay);
	// The log already holds one record, so its size cannot show that the third run is up. Blocking
	// SIGTERM does; sent earlier, the signal's default action could end the process before it
	// writes a shutdown.
	ASSERT_TRUE(WaitFor([&] { return third->Blocks(SIGTERM); }));
	third->Signal(SIGTERM);
	ASSERT_EQ(third->Wait(), 0);
	std::vector<uint8> log = Log();
	ASSERT_EQ(log.size(), 16u) << "one entry: no crash record, no second start";
	EXPECT_EQ(std::vector<uint8>(log.begin(), log.begin() + 8), afterKill);
	EXPECT_EQ(KindAt(log, 1), 1);
}

TEST_F(Daemon, KilledRunBecomesACrashAtTheLastHeartbeat)
{
	auto first = Start(kBootDay);
	ASSERT_TRUE(WaitFor([&] { return LogHas(1); }));
	first->Signal(SIGKILL);
	first->Wait();
	const time_t lastBeat = kBootDay + 3600;
	const timespec times[2] = {{lastBeat, 0}, {lastBeat, 0}};
	// Stands in for an hour of heartbeats: the crash record must carry exactly this time,
	// 946688400.
	utimensat(AT_FDCWD, env.LogPath().c_str(), times, 0);

	const time_t nextBoot = kBootDay + 86400;
	auto second = Start(nextBoot, "second");
	// Three records: the first start, the crash added for it, and the start of the new boot.
	ASSERT_TRUE(WaitFor([&] { return LogHas(3); }));
	std::vector<uint8> log = Log();
	EXPECT_EQ(KindAt(log, 1), 2);
	EXPECT_EQ(TimeAt(log, 1), lastBeat);
	ExpectStartOfBootAt(2, nextBoot);
	second->Signal(SIGTERM);
	EXPECT_EQ(second->Wait(), 0);
}

TEST_F(Daemon, SecondLaunchIsRefusedAndTouchesNothing)
{
	auto first = Start(kBootDay);
	ASSERT_TRUE(WaitFor([&] { return LogHas(1); }));
	const timespec times[2] = {{kBootDay, 0}, {kBootDay, 0}};
	utimensat(AT_FDCWD, env.LogPath().c_str(), times, 0);
	const std::vector<uint8> before = Log();

	// Its standard error through a shell, which then runs it in its place.
	const std::string errors = env.Dir().File("second.err");
	// Because exec keeps the process, Wait returns the exit status of uptraqd and not that of a
	// shell.
	auto second = Start(kBootDay + 86400, "second", {"UPTRAQD=" UPTRAQD_PATH, "ERRORS=" + errors},
		{"-c", "exec \"$UPTRAQD\" 2>\"$ERRORS\""}, "/bin/sh");
	EXPECT_EQ(second->Wait(), 1);
	const std::vector<uint8> said = ReadBytes(errors);
	EXPECT_EQ(std::string(said.begin(), said.end()),
		"uptraqd: another uptraqd is already running (process " + std::to_string(first->Pid())
			+ "); this one ends\n");
	EXPECT_EQ(Log(), before);
	struct stat info {};
	stat(env.LogPath().c_str(), &info);
	// The contents alone would not reveal a heartbeat from the refused launch, but a changed
	// modification time would.
	EXPECT_EQ(info.st_mtim.tv_sec, kBootDay);
	EXPECT_TRUE(first->Running());
	first->Signal(SIGTERM);
	EXPECT_EQ(first->Wait(), 0);
}

} // namespace
