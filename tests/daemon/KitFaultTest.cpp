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
	const std::string path = "/proc/" + std::to_string(tracer) + "/task/"
		+ std::to_string(tracer) + "/children";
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
		const std::string inject = std::string("inject=") + c.syscall + ":error=" + c.error
			+ ":when=1";
		ChildProcess daemon("/bin/sh", {"TZ=UTC", TracedSanitizerOptions()},
			{"-c", "err=$1; shift; exec \"$@\" 2>\"$err\"", "sh", err, "strace", "-f", "-qq", "-o",
				"/dev/null", "-e", std::string("trace=") + c.syscall, "-e", inject, UPTRAQD_PATH});
		ASSERT_TRUE(WaitFor([&] { return ReadBytes(env.LogPath()).size() >= 8; }))
			<< "the boot is recorded " << TextOf(err);
		if (c.signal > 0) {
			const pid_t tracee = TraceeOf(daemon.Pid());
			ASSERT_GT(tracee, 0);
			// A file being written holds the signals for that moment only.
			EXPECT_TRUE(WaitFor([&] {
				return ProcessBlocks(tracee, c.signal) == c.signalsThroughTheLoop;
			}));
			kill(tracee, c.signal);
		}
		EXPECT_EQ(daemon.Wait(), c.status);
		EXPECT_EQ(TextOf(err), c.message + "\n");
		EXPECT_EQ(ReadBytes(env.LogPath()).size(), c.recordsAfter * 8);
	}
}

} // namespace
