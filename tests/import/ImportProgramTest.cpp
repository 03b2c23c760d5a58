// The real uptraq-import on a journal and a wtmp that the test builds: what
// it puts before the log, what it leaves alone, and what it refuses.
#include <algorithm>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "HistoryFixture.h"
#include "ImportProgram.h"
#include "InitSystem.h"
#include "Process.h"
#include "ReportProcess.h"
#include "TempDir.h"

namespace {

TEST_F(ImportProgram, TheJournalAloneGivesEachBootWithTheEndItsJournalShows)
{
	// Given a journal of four boots: one whose journal stopped last, one
	// that crashed, one with the system's shutdown message, and one whose
	// journal was restarted before it crashed; the log holds this boot.
	MakeJournal(JournalDirectory(),
		{{kT, kT + 3600, JournalEnd::JournalStopped}, {kT + 7200, kT + 9000, JournalEnd::Crash},
			{kT + 10000, kT + 14000, JournalEnd::ShutdownInitiated},
			{kT + 20000, kT + 25000, JournalEnd::JournalRestarted}});
	// The log's first record is the limit: the import adds boots that lie before it. kT + 30000 is
	// 08:20:00, the time the message names.
	WriteBytes(env.LogPath(), LogBytes({{kT + 30000, 0}}));

	const ReportRun run = Import({"--journal-directory=" + JournalDirectory(), "--no-wtmp"});

	EXPECT_EQ(run.status, 0) << run.err;
	EXPECT_EQ(run.out,
		"uptraq-import: added 4 boots before the log's first record "
		"(01.03.2024 08:20:00): 4 from the journal, 0 from wtmp, 0 known to both\n");
	// Kind 0 is a start, 1 a shutdown and 2 a crash, dated to the boot's last entry. The boot
	// whose journal was restarted ends with kind 2, since a journal stop counts only when nothing
	// follows it.
	EXPECT_EQ(ReadBytes(env.LogPath()),
		LogBytes({{kT, 0}, {kT + 3600, 1}, {kT + 7200, 0}, {kT + 9000, 2}, {kT + 10000, 0},
			{kT + 14000, 1}, {kT + 20000, 0}, {kT + 25000, 2}, {kT + 30000, 0}}));
}

// The ids of the system's shutdown messages, logged by a user (as logger
// does, _UID 1000): each boot is a crash all the same.
TEST_F(ImportProgram, AShutdownMessageAUserLoggedIsNoShutdown)
{
	// The third boot carries the system's own message and must still end with kind 1; without it
	// the test would also pass if no shutdown message were believed at all.
	MakeJournal(JournalDirectory(),
		{{kT, kT + 3600, JournalEnd::ForgedShutdown},
			{kT + 7200, kT + 9000, JournalEnd::ForgedStop},
			{kT + 10000, kT + 14000, JournalEnd::ShutdownInitiated}});
	WriteBytes(env.LogPath(), LogBytes({{kT + 30000, 0}}));

	const ReportRun run = Import({"--journal-directory=" + JournalDirectory(), "--no-wtmp"});

	EXPECT_EQ(run.status, 0) << run.err;
	EXPECT_EQ(ReadBytes(env.LogPath()),
		LogBytes({{kT, 0}, {kT + 3600, 2}, {kT + 7200, 0}, {kT + 9000, 2}, {kT + 10000, 0},
			{kT + 14000, 1}, {kT + 30000, 0}}));
}

TEST_F(ImportProgram, WtmpAloneGivesEachFinishedBootAndANewLogReadableByEveryone)
{
	// Given a wtmp of a clean boot, a crashed one (last seen at a login), a
	// clean one and the running boot, and no log yet.
	MakeWtmp(WtmpPath(),
		{{WtmpSpec::Reboot, kT}, {WtmpSpec::Login, kT + 60}, {WtmpSpec::Logout, kT + 600},
			{WtmpSpec::Shutdown, kT + 3600}, {WtmpSpec::Reboot, kT + 7200},
			{WtmpSpec::Login, kT + 7300}, {WtmpSpec::Reboot, kT + 10000},
			{WtmpSpec::Shutdown, kT + 12000}, {WtmpSpec::Reboot, kT + 20000}});
	// The child inherits this mask, under which a file created with mode 0644 would end up 0600.
	// The import has to set the mode itself for other users to read the log.
	umask(077);
	const ReportRun run = Import({"--no-journal", "--wtmp=" + WtmpPath()});
	umask(022);

	EXPECT_EQ(run.status, 0) << run.err;
	// The crash is dated to the login at kT + 7300, the last record before the next reboot. The
	// reboot at kT + 20000 has nothing after it: it is the running boot, which is left to the
	// daemon to record.
	EXPECT_EQ(ReadBytes(env.LogPath()),
		LogBytes({{kT, 0}, {kT + 3600, 1}, {kT + 7200, 0}, {kT + 7300, 2}, {kT + 10000, 0},
			{kT + 12000, 1}}));
	struct stat status {};
	ASSERT_EQ(stat(env.LogPath().c_str(), &status), 0);
	EXPECT_EQ(status.st_mode & 07777, 0644u);
}

TEST_F(ImportProgram, AMachineWithoutJournalctlImportsWhatWtmpHas)
{
	MakeOverlappingHistory();

	// With this PATH journalctl cannot be found. As no journal directory is named, that is only a
	// notice and the import goes on; a named directory makes it an error, as a case further down
	// shows.
	const ReportRun run = Import({"--wtmp=" + WtmpPath()}, {}, {"PATH=/nonexistent"});

	EXPECT_EQ(run.status, 0) << run.err;
	EXPECT_NE(run.err.find("no journal on this machine"), std::string::npos) << run.err;
	// Without the journal the third boot ends at wtmp's kT + 13990 instead of kT + 14000, and the
	// fourth, with no record after its reboot, becomes a crash of zero length at its own start.
	EXPECT_EQ(ReadBytes(env.LogPath()),
		LogBytes({{kT, 0}, {kT + 3600, 1}, {kT + 7200, 0}, {kT + 7300, 2}, {kT + 10000, 0},
			{kT + 13990, 1}, {kT + 20000, 0}, {kT + 20000, 2}}));
}

TEST_F(ImportProgram, BootsKnownToBothAreMergedAndASecondImportAddsNothing)
{
	MakeOverlappingHistory();
	const std::vector<uint8> recorded = LogBytes({{kT + 30000, 0}});
	WriteBytes(env.LogPath(), recorded);

	const ReportRun first = Import(BothSources());

	EXPECT_EQ(first.status, 0) << first.err;
	EXPECT_EQ(first.out,
		"uptraq-import: added 4 boots before the log's first record "
		"(01.03.2024 08:20:00): 0 from the journal, 2 from wtmp, 2 known to both\n");
	const std::vector<uint8> imported = ReadBytes(env.LogPath());
	EXPECT_EQ(imported, OverlappingHistoryLog());

	// The log now begins at kT, the oldest boot's start, so no boot lies before it. Exit status 3
	// sets "nothing to import" apart from both success and failure.
	const ReportRun second = Import(BothSources());
	EXPECT_EQ(second.status, 3) << second.err;
	EXPECT_EQ(second.out,
		"uptraq-import: nothing to import: no boot that the sources know lies "
		"before the log's first record\n");
	EXPECT_EQ(ReadBytes(env.LogPath()), imported);
}

TEST_F(ImportProgram, WhatTheLogHoldsStaysByteForByteWithItsModeAndTimes)
{
	// Given a log whose first boot wtmp knows too, with a torn last record
	// and the modification time of its last heartbeat.
	MakeWtmp(WtmpPath(),
		{{WtmpSpec::Reboot, kT}, {WtmpSpec::Shutdown, kT + 3600}, {WtmpSpec::Reboot, kT + 10000},
			{WtmpSpec::Shutdown, kT + 14000}, {WtmpSpec::Reboot, kT + 20000}});
	// The log's boots start one or two seconds later than wtmp has them. The boot at kT + 10000
	// must be recognised as the one logged at kT + 10002, or it would be added a second time.
	std::vector<uint8> recorded = LogBytes({{kT + 10002, 0}, {kT + 14000, 1}, {kT + 20001, 0}});
	// A whole record has 8 bytes, so these three are a torn one. They must come through unchanged
	// at the end, behind the 16 bytes that the import puts in front.
	recorded.insert(recorded.end(), {0x12, 0x34, 0x56});
	WriteBytes(env.LogPath(), recorded);
	// A mode and an owner that no new file would get.
	chmod(env.LogPath().c_str(), 0640);
	// Only root may give a file to another user, so the owner is set and checked only then; the
	// other checks run for everyone.
	const bool root = geteuid() == 0;
	if (root) {
		ASSERT_EQ(chown(env.LogPath().c_str(), 1000, 1001), 0);
	}
	// The first time is the last access, the second the last modification. Only the second, kT +
	// 26000, is checked below.
	const timespec heartbeat[2] = {{kT + 25000, 0}, {kT + 26000, 0}};
	ASSERT_EQ(utimensat(AT_FDCWD, env.LogPath().c_str(), heartbeat, 0), 0);
	const std::vector<std::string> entriesBefore = DirectoryEntries(env.Dir().Path());

	const ReportRun run = Import({"--no-journal", "--wtmp=" + WtmpPath()});

	EXPECT_EQ(run.status, 0) << run.err;
	std::vector<uint8> expected = LogBytes({{kT, 0}, {kT + 3600, 1}});
	expected.insert(expected.end(), recorded.begin(), recorded.end());
	EXPECT_EQ(ReadBytes(env.LogPath()), expected);
	// The log it replaced stays beside it, whole, as it was.
	const std::string kept = env.LogPath() + ".before-import";
	EXPECT_EQ(ReadBytes(kept), recorded);
	// The new log must take over mode, times and owner from the old one, and the kept copy must
	// not lose them either, so both files go through the same checks.
	for (const std::string& path : {env.LogPath(), kept}) {
		struct stat status {};
		ASSERT_EQ(stat(path.c_str(), &status), 0);
		EXPECT_EQ(status.st_mode & 07777, 0640u) << path;
		EXPECT_EQ(status.st_mtime, kT + 26000) << path;
		if (root) {
			EXPECT_EQ(status.st_uid, 1000u) << path;
			EXPECT_EQ(status.st_gid, 1001u) << path;
		}
	}
	std::vector<std::string> entries = DirectoryEntries(env.Dir().Path());
	std::vector<std::string> expectedEntries = entriesBefore;
	expectedEntries.push_back("Uptraq.log.before-import");
	// The facts of the imported boots (their kernels, from wtmp).
	expectedEntries.push_back("Uptraq.facts");
	// A directory is read in no fixed order, so both lists are sorted before they are compared.
	std::sort(entries.begin(), entries.end());
	std::sort(expectedEntries.begin(), expectedEntries.end());
	EXPECT_EQ(entries, expectedEntries) << "no temporary left";

	// Undone as the manual page says.
	ASSERT_EQ(RunProgram("/bin/mv", {kept, env.LogPath()}).status, 0);
	EXPECT_EQ(ReadBytes(env.LogPath()), recorded);
}

// Times no real boot has: a machine without a clock battery starts in 1970,
// a clock set wrong in the future. Each is left out, and said.
TEST_F(ImportProgram, BootsBefore1980OrAfterThePresentAreLeftOutAndNamed)
{
	// Above 2147483647, the largest signed 32-bit time, but below 4294967295. Read as signed it
	// would be negative and lie before 1970, and the boot would be named as too early rather than
	// too late.
	const int64 future = 4000000000; // 2096
	// The last reboot, at future + 7200, counts as the running boot, which is why just two boots
	// are named as left out.
	MakeWtmp(WtmpPath(),
		{{WtmpSpec::Reboot, 12}, {WtmpSpec::Shutdown, 600}, {WtmpSpec::Reboot, kT},
			{WtmpSpec::Shutdown, kT + 3600}, {WtmpSpec::Reboot, future},
			{WtmpSpec::Shutdown, future + 3600}, {WtmpSpec::Reboot, future + 7200}});
	const std::string early
		= "uptraq-import: left out the boot from 01.01.1970 00:00:12 to "
		  "01.01.1970 00:10:00 (in wtmp): it starts before 1980, when the clock was not set yet\n";
	const std::string late = "uptraq-import: left out the boot from 02.10.2096 07:06:40 to "
							 "02.10.2096 08:06:40 (in wtmp): it lies after the present, when the "
							 "clock was set wrong\n";

	// The dry run comes first, while there is no log, so the real run after it starts from the
	// same state and must give the same two messages.
	const ReportRun dry = Import({"--dry-run", "--no-journal", "--wtmp=" + WtmpPath()});
	EXPECT_EQ(dry.status, 0) << dry.err;
	EXPECT_EQ(dry.err, early + late);
	EXPECT_EQ(dry.out,
		"01.03.2024 00:00:00 - 01.03.2024 01:00:00 - 1:00:00 shutdown\n"
		"uptraq-import: would add 1 boot to the empty log: 0 from the journal, 1 from wtmp, "
		"0 known to both\n");

	const ReportRun run = Import({"--no-journal", "--wtmp=" + WtmpPath()});
	EXPECT_EQ(run.status, 0) << run.err;
	EXPECT_EQ(run.err, early + late);
	EXPECT_EQ(ReadBytes(env.LogPath()), LogBytes({{kT, 0}, {kT + 3600, 1}}));
}

// A wtmp cut off in its last record (a full disk, a copy cut short): the
// boots before it come in, and the cut is said.
TEST_F(ImportProgram, AWtmpCutShortIsReadAsCutShort)
{
	MakeWtmp(WtmpPath(),
		{{WtmpSpec::Reboot, kT}, {WtmpSpec::Shutdown, kT + 3600}, {WtmpSpec::Reboot, kT + 7200},
			{WtmpSpec::Shutdown, kT + 9000}});
	const off_t size = static_cast<off_t>(ReadBytes(WtmpPath()).size());
	// A record has 384 bytes, so the cut leaves 284 of the shutdown at kT + 9000. The second boot
	// then has only its reboot record, is taken for the running one and is not imported.
	ASSERT_EQ(truncate(WtmpPath().c_str(), size - 100), 0);

	const ReportRun run = Import({"--no-journal", "--wtmp=" + WtmpPath()});
	EXPECT_EQ(run.status, 0) << run.err;
	EXPECT_EQ(run.err,
		"uptraq-import: the last record of " + WtmpPath()
			+ " is cut short (284 of 384 bytes) and is left out\n");
	EXPECT_EQ(ReadBytes(env.LogPath()), LogBytes({{kT, 0}, {kT + 3600, 1}}));
}

TEST_F(ImportProgram, ADryRunListsTheRunsItWouldAddAndWritesNothing)
{
	MakeOverlappingHistory();

	const ReportRun withoutLog = Import(
		{"--dry-run", "--journal-directory=" + JournalDirectory(), "--wtmp=" + WtmpPath()});
	EXPECT_EQ(withoutLog.status, 0) << withoutLog.err;
	// With no log there yet, a dry run must not even create an empty one.
	EXPECT_FALSE(FileExists(env.LogPath()));

	WriteBytes(env.LogPath(), LogBytes({{kT + 30000, 0}}));
	// A directory of its own for temporary files, empty at the start, so that a file left there by
	// the dry run would show.
	const std::string temporary = env.Dir().File("tmp");
	ASSERT_EQ(mkdir(temporary.c_str(), 0700), 0);
	const ReportRun run
		= Import({"--dry-run", "--journal-directory=" + JournalDirectory(), "--wtmp=" + WtmpPath()},
			{}, {"TMPDIR=" + temporary});
	EXPECT_EQ(run.status, 0) << run.err;
	EXPECT_TRUE(DirectoryEntries(temporary).empty()) << "the lines are made in memory";
	// Each line gives start, end, length and kind of end: the crash ran from kT + 7200 to kT +
	// 7300, 100 seconds, hence 0:01:40.
	EXPECT_EQ(run.out,
		"01.03.2024 00:00:00 - 01.03.2024 01:00:00 - 1:00:00 shutdown\n"
		"01.03.2024 02:00:00 - 01.03.2024 02:01:40 - 0:01:40 crash\n"
		"01.03.2024 02:46:40 - 01.03.2024 03:53:20 - 1:06:40 shutdown\n"
		"01.03.2024 05:33:20 - 01.03.2024 06:56:40 - 1:23:20 shutdown\n"
		"uptraq-import: would add 4 boots before the log's first record (01.03.2024 08:20:00): "
		"0 from the journal, 2 from wtmp, 2 known to both\n");
	EXPECT_EQ(ReadBytes(env.LogPath()), LogBytes({{kT + 30000, 0}}));

	// Its lines are all it does: lines that cannot be written are a failure.
	const ReportRun full = RunProgram(UPTRAQ_IMPORT_PATH,
		{"--dry-run", "--journal-directory=" + JournalDirectory(), "--wtmp=" + WtmpPath()},
		{"TZ=UTC"}, "/dev/full");
	// Every write to /dev/full fails for lack of space. Output this short may sit in a buffer
	// until the end, so the failure may show only when it is flushed.
	EXPECT_EQ(full.status, 1);
	EXPECT_EQ(full.err, "uptraq-import: cannot write: No space left on device\n");
}

TEST_F(ImportProgram, TheLogThatTheRecordingServiceHoldsIsLeftAloneWithAClearMessage)
{
	// Given the real daemon recording this boot into the log, its clock set
	// so that the boot started right after the history.
	MakeOverlappingHistory();
	// CLOCK_BOOTTIME counts the seconds since the machine started, sleep included. Setting the
	// present to kT + 30000 plus that count puts the boot's start at about kT + 30000, after every
	// boot of the history.
	timespec sinceBoot{};
	clock_gettime(CLOCK_BOOTTIME, &sinceBoot);
	const time_t present = kT + 30000 + sinceBoot.tv_sec;
	char fake[64];
	struct tm fields {};
	gmtime_r(&present, &fields);
	// The @ makes the faked clock start at this time and run on; without it the time would stand
	// still.
	strftime(fake, sizeof fake, "FAKETIME=@%Y-%m-%d %H:%M:%S", &fields);
	const std::string bootId = env.Dir().File("boot_id");
	WriteBytes(bootId, {'b', 'o', 'o', 't'});
	ChildProcess daemon(UPTRAQD_PATH,
		{"LD_PRELOAD=" FAKETIME_LIBRARY, fake, "FAKETIME_DONT_FAKE_MONOTONIC=1", "NO_FAKE_STAT=1",
			"TZ=UTC", "UPTRAQ_BOOT_ID_FILE=" + bootId});
	// Eight bytes are the start record. Waiting for SIGTERM to be blocked matters too: sent
	// earlier, the signal would end the daemon by its default action, with no shutdown record.
	ASSERT_TRUE(
		WaitFor([&] { return ReadBytes(env.LogPath()).size() == 8 && daemon.Blocks(SIGTERM); }));
	const std::vector<uint8> running = ReadBytes(env.LogPath());

	const ReportRun refused = Import(BothSources());
	EXPECT_EQ(refused.status, 4);
	// In the words of this machine's init system; without one, the signal
	// goes to the process that records, not to every uptraqd.
	const std::string stop
		= SystemdRuns() ? "systemctl stop uptraqd" : "kill -TERM " + std::to_string(daemon.Pid());
	EXPECT_NE(refused.err.find("stop it first (" + stop + ", which writes its shutdown record)"),
		std::string::npos)
		<< refused.err;
	EXPECT_EQ(ReadBytes(env.LogPath()), running);

	// Once the service has stopped, the history goes before its records.
	daemon.Signal(SIGTERM);
	ASSERT_EQ(daemon.Wait(), 0);
	const std::vector<uint8> recorded = ReadBytes(env.LogPath());
	// Two records: the start and the shutdown that the daemon wrote on SIGTERM.
	ASSERT_EQ(recorded.size(), 16u);
	const ReportRun run = Import(BothSources());
	EXPECT_EQ(run.status, 0) << run.err;
	// The daemon's own records take the place of the history's last one, because their times
	// depend on when the test runs.
	std::vector<uint8> expected = OverlappingHistoryLog();
	expected.resize(expected.size() - 8); // the history's own record of this boot
	expected.insert(expected.end(), recorded.begin(), recorded.end());
	EXPECT_EQ(ReadBytes(env.LogPath()), expected);
}

TEST_F(ImportProgram, ASourceOrALogThatCannotBeReadFailsAndChangesNothing)
{
	MakeWtmp(WtmpPath(), {{WtmpSpec::Reboot, kT}, {WtmpSpec::Shutdown, kT + 3600}});
	// Nothing in the test opens the FIFO for writing, so an import that opened it for reading in
	// the usual blocking way would hang.
	ASSERT_EQ(mkfifo(env.Dir().File("fifo").c_str(), 0600), 0);
	const std::string other = env.Dir().File("other.log");
	const std::vector<uint8> recorded = LogBytes({{kT + 30000, 0}});
	// fault names the wrong behaviour that the case rules out, and says is a part of the expected
	// message. makeLog, where given, replaces or alters the log; as a plain function pointer it
	// takes lambdas without captures only, so the paths come in as arguments.
	struct Case {
		const char* fault;
		std::vector<std::string> arguments;
		void (*makeLog)(const std::string& log, const std::string& other);
		const char* says;
		std::vector<std::string> environment = {};
	} cases[] = {
		{"a missing log directory taken for an empty log", {"--no-journal", "--wtmp=" + WtmpPath()},
			nullptr, "cannot open the log", {"UPTRAQ_LOG_DIR=" + env.Dir().File("none")}},
		{"a journal directory that journalctl cannot read taken for no journal",
			{"--journal-directory=" + env.Dir().File("none"), "--wtmp=" + WtmpPath()}, nullptr,
			"journalctl", {"PATH=/nonexistent"}},
		{"a missing journal directory taken for an empty one",
			{"--journal-directory=" + env.Dir().File("none"), "--wtmp=" + WtmpPath()}, nullptr,
			"journalctl"},
		{"a named wtmp that is missing taken for an empty one",
			{"--no-journal", "--wtmp=" + env.Dir().File("none")}, nullptr, "none"},
		{"a directory read as wtmp", {"--no-journal", "--wtmp=" + env.Dir().Path()}, nullptr,
			"cannot read"},
		{"a symbolic link at the log followed", {"--no-journal", "--wtmp=" + WtmpPath()},
			[](const std::string& log, const std::string& target) {
				// A symbolic link cannot be created over an existing file, so the log written for
				// this case goes first. The link's target holds a valid log, so only the link
				// itself is a reason to refuse.
				std::filesystem::remove(log);
				std::filesystem::create_symlink(target, log);
			},
			"symbolic link"},
		{"a FIFO named as wtmp waited on", {"--no-journal", "--wtmp=" + env.Dir().File("fifo")},
			nullptr, "not a regular file"},
		{"a wtmp of gigabytes read into memory",
			{"--no-journal", "--wtmp=" + env.Dir().File("huge")},
			[](const std::string& log, const std::string&) {
				const std::string huge = std::filesystem::path(log).parent_path() / "huge";
				WriteBytes(huge, {});
				// Extending a file this way allocates no blocks on common Linux file systems, so
				// the 8 GiB take next to no disk space.
				ASSERT_EQ(truncate(huge.c_str(), off_t{8} << 30), 0);
			},
			"is larger than 256 MiB, the most uptraq-import reads of a wtmp file"},
		{"a log larger than the readers' cap read whole", {"--no-journal", "--wtmp=" + WtmpPath()},
			[](const std::string& log, const std::string&) {
				// One record of 8 bytes more than the cap of 64 MiB.
				ASSERT_EQ(truncate(log.c_str(), (off_t{64} << 20) + 8), 0);
			},
			"is larger than 64 MiB"},
		{"a log larger than the readers' cap read whole by a dry run",
			{"--dry-run", "--no-journal", "--wtmp=" + WtmpPath()},
			[](const std::string& log, const std::string&) {
				ASSERT_EQ(truncate(log.c_str(), (off_t{64} << 20) + 8), 0);
			},
			"is larger than 64 MiB"},
		{"a log that the imported boots would push past the readers' cap",
			{"--no-journal", "--wtmp=" + WtmpPath()},
			[](const std::string& log, const std::string&) {
				// The log alone is one record below the cap and would be read. The boot from wtmp
				// adds two records, 16 bytes, which makes the result 8 bytes too large.
				ASSERT_EQ(truncate(log.c_str(), (off_t{64} << 20) - 8), 0);
			},
			"imported boots would be larger than 64 MiB, the most its readers load"},
		{"a text at the log, no log, refused with nothing written",
			{"--no-journal", "--wtmp=" + WtmpPath()},
			[](const std::string& log, const std::string&) {
				const std::string text = "root:x:0:0:root:/root:/bin/bash\n";
				// The character ':' has the code 58. It follows the four bytes of "root", which
				// fill the place of a record's time, and so stands where the kind is read.
				WriteBytes(log, std::vector<uint8>(text.begin(), text.end()));
			},
			"is not an Uptraq log: record 1 has kind 58"},
		{"a FIFO at the log read as one", {"--no-journal", "--wtmp=" + WtmpPath()},
			[](const std::string& log, const std::string&) {
				std::filesystem::remove(log);
				mkfifo(log.c_str(), 0644);
			},
			"not a regular file"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.fault);
		// Both files are written anew for each case, so that no case sees what the one before it
		// did.
		WriteBytes(env.LogPath(), recorded);
		WriteBytes(other, recorded);
		if (c.makeLog != nullptr)
			c.makeLog(env.LogPath(), other);
		const ReportRun run = Import(c.arguments, {}, c.environment);
		EXPECT_EQ(run.status, 1);
		EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
		EXPECT_EQ(ReadBytes(other), recorded);
		// Where makeLog has changed the log it no longer equals recorded, so those cases are
		// judged by status, message and the other file.
		if (c.makeLog == nullptr) {
			EXPECT_EQ(ReadBytes(env.LogPath()), recorded);
		}
		// The next case writes to this path again: a symbolic link left here would lead that write
		// into the other file, and a FIFO would block it. Removing a link leaves its target alone.
		std::filesystem::remove(env.LogPath());
	}
}

// Given, as root, the log made a hard link to another user's file, the
// import refuses it in words and that file stays as it was.
TEST_F(ImportProgram, AHardLinkToAnotherUsersFileAtTheLogIsRefused)
{
	if (geteuid() != 0)
		GTEST_SKIP() << "needs root, to link another user's file";
	MakeWtmp(WtmpPath(), {{WtmpSpec::Reboot, kT}, {WtmpSpec::Shutdown, kT + 3600}});
	const std::string victim = env.Dir().File("victim");
	const std::vector<uint8> recorded = LogBytes({{kT + 30000, 0}});
	WriteBytes(victim, recorded);
	// The file now belongs to user 65534 while its directory still belongs to root; the expected
	// message names exactly this mismatch.
	ASSERT_EQ(chown(victim.c_str(), 65534, 65534), 0);
	// The log and the victim are now one file under two names, so a write or a change of owner
	// made through the log's name would reach the victim.
	ASSERT_EQ(link(victim.c_str(), env.LogPath().c_str()), 0);
	const ReportRun run = Import({"--no-journal", "--wtmp=" + WtmpPath()});
	EXPECT_EQ(run.status, 1);
	EXPECT_EQ(run.err,
		"uptraq-import: " + env.LogPath()
			+ " is a hard link of user 65534, who does "
			  "not own its directory; nothing is written through another user's link\n");
	EXPECT_EQ(ReadBytes(victim), recorded);
}

TEST_F(ImportProgram, AnUnusableCommandLineGivesOneLineAndTheUsageAndExitStatusTwo)
{
	struct Case {
		std::vector<std::string> arguments;
		const char* line;
	} cases[] = {
		{{"--bogus"}, "uptraq-import: unknown option '--bogus'"},
		{{"-x"}, "uptraq-import: unknown option '-x'"},
		{{"--wtmp"}, "uptraq-import: --wtmp needs a value"},
		{{"--wtmp="}, "uptraq-import: --wtmp needs a file"},
		{{"extra"}, "uptraq-import: unexpected argument 'extra'"},
		{{"--no-wtmp", "--wtmp=x"}, "uptraq-import: --no-wtmp and --wtmp contradict each other"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.line);
		const ReportRun run = Import(c.arguments);
		EXPECT_EQ(run.status, 2);
		EXPECT_EQ(run.out, "");
		// Only the first line is compared in full; the usage follows it and is looked for by its
		// opening words, so its text can change without breaking the test.
		EXPECT_EQ(run.err.substr(0, run.err.find('\n')), c.line);
		EXPECT_NE(run.err.find("Usage: uptraq-import"), std::string::npos);
		// No case names --dry-run, so a missing log shows that the command line was refused before
		// anything was written.
		EXPECT_FALSE(FileExists(env.LogPath()));
	}
	const ReportRun help = Import({"--help"});
	EXPECT_EQ(help.status, 0);
	// Searching backwards from position 0 can match only there, so the usage must open the output.
	// Asked for, it goes to standard output with status 0; after an error it goes to standard
	// error.
	EXPECT_EQ(help.out.rfind("Usage: uptraq-import", 0), 0u);
}

} // namespace
