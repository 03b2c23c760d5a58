// The real uptraqd when the system refuses what the kit asks of it: each
// fault is put in by strace, which makes one system call fail. Whatever
// fails is said once on standard error, the boot is still recorded, and a
// termination signal still ends the daemon.
#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Process.h"
#include "TempDir.h"

namespace {

std::string TextOf(const std::string& path)
{
	std::ifstream file(path);
	std::stringstream text;
	text << file.rdbuf();
	return text.str();
}

// The process strace started, once it runs.
pid_t TraceeOf(pid_t tracer)
{
	const std::string path
		= "/proc/" + std::to_string(tracer) + "/task/" + std::to_string(tracer) + "/children";
	pid_t child = -1;
	std::ifstream(path) >> child;
	return child;
}

TEST(KitFaults, AreSaidOnceAndTheDaemonStillRecordsAndEnds)
{
	struct Case {
		const char* syscall;
		const char* error;
		std::string message;
		// Whether the signal still arrives through the loop as the quit
		// request, or (false) ends the daemon by its default action.
		bool signalsThroughTheLoop;
		// -1: the daemon ends by itself.
		int signal;
		int status;
		size_t recordsAfter;
	} cases[] = {
		{"signalfd4", "EMFILE",
			"uptraqd: cannot receive the termination signals: Too many open files", false, SIGTERM,
			128 + SIGTERM, 1},
		{"eventfd2", "EMFILE",
			"uptraqd: cannot make the message queue's descriptor: Too many open files", true,
			SIGTERM, 1, 2},
		{"poll", "ENOMEM", "uptraqd: cannot wait for events: Cannot allocate memory", true, -1, 1,
			1},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.syscall);
		IsolatedEnvironment env;
		const std::string err = env.Dir().File("stderr");
		const std::string inject
			= std::string("inject=") + c.syscall + ":error=" + c.error + ":when=1";
		ChildProcess daemon("/bin/sh", {"TZ=UTC", TracedSanitizerOptions()},
			{"-c", "err=$1; shift; exec \"$@\" 2>\"$err\"", "sh", err, "strace", "-f", "-qq", "-o",
				"/dev/null", "-e", std::string("trace=") + c.syscall, "-e", inject, UPTRAQD_PATH});
		ASSERT_TRUE(WaitFor([&] { return ReadBytes(env.LogPath()).size() >= 8; }))
			<< "the boot is recorded " << TextOf(err);
		if (c.signal > 0) {
			const pid_t tracee = TraceeOf(daemon.Pid());
			ASSERT_GT(tracee, 0);
			// A file being written holds the signals for that moment only.
			EXPECT_TRUE(WaitFor(
				[&] { return ProcessBlocks(tracee, c.signal) == c.signalsThroughTheLoop; }));
			kill(tracee, c.signal);
		}
		EXPECT_EQ(daemon.Wait(), c.status);
		EXPECT_EQ(TextOf(err), c.message + "\n");
		EXPECT_EQ(ReadBytes(env.LogPath()).size(), c.recordsAfter * 8);
	}
}

// Given the log that cannot be read when the daemon checks that its records
// alternate (one read fails), the daemon says so, appends nothing to the
// unchecked log, checks it again when it next needs it (the heartbeat, or
// here the quit) and says when that works, and only then records the boot.
TEST(KitFaults, ALogThatCannotBeCheckedIsNotAppendedToUntilItIs)
{
	IsolatedEnvironment env;
	const std::vector<uint8> before
		= {0x80, 0x43, 0x6d, 0x38, 0, 0, 0, 0, 0x90, 0x51, 0x6d, 0x38, 1, 0, 0, 0};
	WriteBytes(env.LogPath(), before);
	const std::string err = env.Dir().File("stderr");
	// The first read of the log is the check's.
	ChildProcess daemon("/bin/sh", {"TZ=UTC", TracedSanitizerOptions()},
		{"-c", "err=$1; shift; exec \"$@\" 2>\"$err\"", "sh", err, "strace", "-f", "-qq", "-o",
			"/dev/null", "-P", env.LogPath(), "-e", "trace=pread64", "-e",
			"inject=pread64:error=EIO:when=1", UPTRAQD_PATH});
	const std::string unchecked = env.LogPath()
		+ ": cannot check that its records alternate: "
		  "Input/output error; nothing is recorded until it can be\n";
	ASSERT_TRUE(WaitFor([&] { return TextOf(err) == unchecked; })) << TextOf(err);
	const pid_t tracee = TraceeOf(daemon.Pid());
	ASSERT_GT(tracee, 0);
	ASSERT_TRUE(WaitFor([&] { return ProcessBlocks(tracee, SIGTERM); }));
	EXPECT_EQ(ReadBytes(env.LogPath()), before) << "nothing appended to an unchecked log";
	kill(tracee, SIGTERM);
	EXPECT_EQ(daemon.Wait(), 0);
	EXPECT_EQ(TextOf(err), unchecked + env.LogPath() + ": checked; recording into it again\n");
	EXPECT_EQ(ReadBytes(env.LogPath()).size(), 32u) << "then this boot's start and shutdown";
}

} // namespace
