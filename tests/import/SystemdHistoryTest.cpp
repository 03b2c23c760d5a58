// The real uptraq-import on the history of a systemd machine: a wtmp with,
// besides each boot's reboot record and the shutdown record, a runlevel
// record once the boot reaches its target and the sessions of local and
// remote users; a journal whose clock was set back during a boot.
#include <gtest/gtest.h>

#include "HistoryFixture.h"
#include "ImportProgram.h"
#include "TempDir.h"

namespace {

TEST_F(ImportProgram, AWtmpAsSystemdWritesItEndsEachBootAtItsShutdownOrItsLastSession)
{
	// Given a clean boot with a local and a remote session; one that crashed
	// in a remote session; a clean boot nobody logged in to; one that
	// crashed before it reached its target; and the running boot.
	MakeWtmp(WtmpPath(),
		{{WtmpSpec::Reboot, kT}, {WtmpSpec::Runlevel, kT + 15}, {WtmpSpec::Login, kT + 60},
			{WtmpSpec::RemoteLogin, kT + 120}, {WtmpSpec::RemoteLogout, kT + 900},
			{WtmpSpec::Logout, kT + 1800}, {WtmpSpec::Shutdown, kT + 3600},
			{WtmpSpec::Reboot, kT + 7200}, {WtmpSpec::Runlevel, kT + 7215},
			{WtmpSpec::RemoteLogin, kT + 7300}, {WtmpSpec::Reboot, kT + 10000},
			{WtmpSpec::Runlevel, kT + 10015}, {WtmpSpec::Shutdown, kT + 12000},
			{WtmpSpec::Reboot, kT + 15000}, {WtmpSpec::Reboot, kT + 20000},
			{WtmpSpec::Runlevel, kT + 20015}, {WtmpSpec::Login, kT + 20100}});

	const ReportRun run = Import({"--no-journal", "--wtmp=" + WtmpPath()});

	EXPECT_EQ(run.status, 0) << run.err;
	EXPECT_EQ(ReadBytes(env.LogPath()),
		LogBytes({{kT, 0}, {kT + 3600, 1}, {kT + 7200, 0}, {kT + 7300, 2}, {kT + 10000, 0},
			{kT + 12000, 1}, {kT + 15000, 0}, {kT + 15000, 2}}));
}

TEST_F(ImportProgram, AJournalBootThatEndsBeforeItStartsIsLeftOut)
{
	// Given a boot that wtmp shows crashed 15 seconds in, and a journal of
	// it whose clock was set back an hour before its shutdown message: the
	// journal's span of the boot says nothing, so its end is not taken for
	// the boot's.
	MakeWtmp(WtmpPath(),
		{{WtmpSpec::Reboot, kT}, {WtmpSpec::Runlevel, kT + 15}, {WtmpSpec::Reboot, kT + 7200}});
	MakeJournal(JournalDirectory(), {{kT + 5, kT - 3600, JournalEnd::ShutdownInitiated}});
	WriteBytes(env.LogPath(), LogBytes({{kT + 7200, 0}}));

	const ReportRun run = Import(BothSources());

	EXPECT_EQ(run.status, 0) << run.err;
	EXPECT_EQ(ReadBytes(env.LogPath()), LogBytes({{kT, 0}, {kT + 15, 2}, {kT + 7200, 0}}));
}

} // namespace
