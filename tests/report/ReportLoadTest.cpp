// The real uptraq-report with a log it cannot use: too large, unreadable,
// no log at all or missing. A report of a log that was not loaded would pass for an empty log
// (to Prometheus, a counter reset), so it exits 1 with the reason instead; a
// missing machine log is an empty one, but the report names the file it
// looked for.
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "Process.h"
#include "ReportProcess.h"
#include "TempDir.h"

namespace {

const off_t kTooLarge = (off_t{64} << 20) + 8;

off_t SizeOf(const std::string& path)
{
	struct stat info {};
	return stat(path.c_str(), &info) == 0 ? info.st_size : -1;
}

TEST(ReportLoad, ALogThatCannotBeLoadedEndsTheReportWithItsReason)
{
	IsolatedEnvironment env;
	const std::string log = env.LogPath();
	const std::string other = env.Dir().File("copied.log");
	const std::string facts = env.Dir().File("Uptraq.facts");
	const std::string factsLine = "{\"boot\":946717200,\"kernel\":\"6.1.0-18-amd64\"}\n";
	WriteBytes(facts, std::vector<uint8>(factsLine.begin(), factsLine.end()));
	const std::vector<std::string> failingReads = {"-f", "-qq", "-o", "/dev/null", "-P", log, "-e",
		"trace=read", "-e", "inject=read:error=EIO", UPTRAQ_REPORT_PATH};
	struct Case {
		const char* name;
		off_t logSize; // -1: no machine log
		bool oversizedOther;
		std::vector<std::string> arguments;
		bool readsFail;
		int status;
		// The first line of standard error; with failed, all of it.
		std::string message;
		bool failed;
	} cases[] = {
		{"the machine's log over 64 MiB", kTooLarge, false, {}, false, 1,
			"uptraq-report: the log " + log
				+ " is larger than 64 MiB and is not loaded: it is damaged or not a log",
			true},
		{"a copied log over 64 MiB", 16, true, {"--log", other}, false, 1,
			"uptraq-report: the log " + other
				+ " is larger than 64 MiB and is not loaded: it is damaged or not a log",
			true},
		{"a read error", 16, false, {}, true, 1,
			"uptraq-report: cannot read the log " + log + ": input/output error", true},
		{"the metrics of an unreadable log", 16, false, {"--metrics"}, true, 1,
			"uptraq-report: cannot read the log " + log + ": input/output error", true},
		{"the boot facts beside the log given as the log", 16, false, {"--log", facts}, false, 1,
			"uptraq-report: " + facts + " is not an Uptraq log: record 1 has kind 111", true},
		{"a text given as the log", 16, false, {"--log", "/etc/passwd"}, false, 1,
			"uptraq-report: /etc/passwd is not an Uptraq log: record 1 has kind 58", true},
		{"no machine log", -1, false, {}, false, 0,
			"uptraq-report: no log at " + log
				+ " (the recording service uptraqd may not be running)",
			false},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		unlink(log.c_str());
		if (c.logSize >= 0) {
			WriteBytes(log, LogBytes({{946717200, 0}, {946720800, 1}}));
			ASSERT_EQ(truncate(log.c_str(), c.logSize), 0);
		}
		if (c.oversizedOther) {
			WriteBytes(other, {});
			ASSERT_EQ(truncate(other.c_str(), kTooLarge), 0);
		}
		std::vector<std::string> arguments = c.arguments;
		std::string program = UPTRAQ_REPORT_PATH;
		if (c.readsFail) {
			arguments.insert(arguments.begin(), failingReads.begin(), failingReads.end());
			program = "/usr/bin/strace";
		}
		std::vector<std::string> environment = {"TZ=UTC", "QT_QPA_PLATFORM=offscreen"};
		if (c.readsFail)
			environment.push_back(TracedSanitizerOptions());
		ReportRun run = RunProgram(program, arguments, environment);
		EXPECT_EQ(run.status, c.status);
		if (c.failed) {
			EXPECT_EQ(run.err, c.message + "\n");
			EXPECT_EQ(run.out, "") << "no report of a log that was not loaded";
		} else {
			EXPECT_EQ(run.err.substr(0, run.err.find('\n')), c.message);
			EXPECT_EQ(run.out.rfind("summary\n", 0), 0u) << run.out;
		}
		EXPECT_EQ(SizeOf(log), c.logSize) << "the log is left as it was";
		if (c.oversizedOther) {
			EXPECT_EQ(SizeOf(other), kTooLarge);
		}
	}
}

} // namespace
