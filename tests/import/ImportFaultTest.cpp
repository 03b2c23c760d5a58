// An import cut short by a signal at any of its writes leaves the old log or
// the new one, whole, and the next import finishes the job.
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "ImportProgram.h"

namespace {

const char kStrace[] = "/usr/bin/strace";

// Every call by which the import changes a file.
const char* const kWritingCalls[]
	= {"openat", "unlink", "link", "fchmod", "write", "utimensat", "fsync", "renameat", "rename"};

const int kKilled = 128 + 9;

// Given an import killed at any call that changes a file, the log is the
// old one or the new one, whole; once it is the new one the old is kept
// under its undo name and the imported boots' facts are in the sidecar; and
// the next import finishes the job. (strace sends its signal to the thread
// making the call, so a request to end, which the import waits for on a
// thread of its own, is tried by tests/soak/signal_soak.py instead.)
TEST_F(ImportProgram, AKillAtAnyWriteLeavesTheOldLogOrTheNewOneWhole)
{
	if (RunProgram(kStrace, {"-o", "/dev/null", "/bin/true"}).status != 0)
		GTEST_SKIP() << "strace cannot trace here";
	MakeOverlappingHistory();
	const std::vector<uint8> recorded = LogBytes({{kT + 30000, 0}});
	const std::vector<uint8> imported = OverlappingHistoryLog();
	const std::string kept = env.LogPath() + ".before-import";
	const std::string facts = env.Dir().File("Uptraq.facts");

	// A sanitized build's leak check does not work under a tracer.
	const char* asan = std::getenv("ASAN_OPTIONS");
	const std::string untracedLeaks
		= std::string("ASAN_OPTIONS=") + (asan != nullptr ? asan : "") + ":detect_leaks=0";
	for (const char* call : kWritingCalls) {
		int status = kKilled;
		int n = 1;
		for (; status == kKilled && n <= 200; n++) {
			SCOPED_TRACE(std::string("killed at ") + call + " " + std::to_string(n));
			WriteBytes(env.LogPath(), recorded);
			std::filesystem::remove(kept);
			std::filesystem::remove(facts);
			status = Import(BothSources(),
				{kStrace, "-o", "/dev/null", "-e",
					"inject=" + std::string(call) + ":signal=KILL:when=" + std::to_string(n)},
				{untracedLeaks})
						 .status;
			const std::vector<uint8> left = ReadBytes(env.LogPath());
			EXPECT_TRUE(left == recorded || left == imported) << left.size() << " bytes";
			if (left == imported) {
				EXPECT_EQ(ReadBytes(kept), recorded) << "the undo under its name";
				const std::vector<uint8> sidecar = ReadBytes(facts);
				EXPECT_NE(std::string(sidecar.begin(), sidecar.end()).find("\"kernel\""),
					std::string::npos)
					<< "the imported boots' facts kept";
			}

			const ReportRun again = Import(BothSources());
			EXPECT_EQ(again.status, left == recorded ? 0 : 3) << again.err;
			EXPECT_EQ(ReadBytes(env.LogPath()), imported);
		}
		// The last run got past every call of this kind.
		EXPECT_EQ(status, 0) << call;
		EXPECT_GT(n, 2) << call << " was never made";
	}
}

} // namespace
