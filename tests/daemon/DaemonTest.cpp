// The daemon's hooks in-process, with fixed clocks.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "FixedTime.h"
#include "Heartbeat.h"
#include "KobboDaemon.h"
#include "TempDir.h"

namespace {

// Drives the daemon object directly through its hooks and checks the log file after them. Before
// ReadyToRun, neither a pulse nor a quit request may create the log.
TEST(DaemonHooks, QuitBeforeReadyWritesNothing)
{
	IsolatedEnvironment env;
	KobboDaemon daemon;
	EXPECT_EQ(daemon.PulseRate(), kHeartbeatSeconds * 1000000);
	daemon.Pulse();
	EXPECT_TRUE(daemon.QuitRequested());
	EXPECT_FALSE(FileExists(env.LogPath()));
}

TEST(DaemonHooks, ReadyPulseAndQuitDriveTheLog)
{
	IsolatedEnvironment env;
	test_clock::SetPresent(1000000000);
	// In microseconds, so 3600 seconds since boot: the start record is 1000000000 - 3600 =
	// 999996400.
	test_clock::SetSinceBoot(3600000000LL);
	{
		KobboDaemon daemon;
		daemon.ReadyToRun();
		EXPECT_EQ(ReadBytes(env.LogPath()), LogBytes({{999996400, 0}}));
		test_clock::SetPresent(1000000120);
		daemon.Pulse();
		// A pulse moves only the file's modification time and adds no record.
		EXPECT_EQ(ReadBytes(env.LogPath()).size(), 8u);
		struct stat info {};
		stat(env.LogPath().c_str(), &info);
		EXPECT_EQ(info.st_mtim.tv_sec, 1000000120);
		EXPECT_TRUE(daemon.QuitRequested());
		EXPECT_TRUE(daemon.QuitRequested()) << "a second quit request writes nothing more";
	}
	// The daemon is destroyed before this, so the final comparison also covers its destructor.
	test_clock::Release();
	EXPECT_EQ(ReadBytes(env.LogPath()), LogBytes({{999996400, 0}, {1000000120, 1}}));
}

} // namespace
