// Which log the report reads, and why a log cannot be read.
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "LogSource.h"
#include "TempDir.h"
#include "myLogfile.h"

namespace {

// This machine's own log holds one record and the other file three, starting at 5000, so the count
// and first timestamp show which of them was read.
TEST(LogSource, AnOtherFileIsReadWhereItLiesWithNothingMadeBesideIt)
{
	IsolatedEnvironment env;
	WriteBytes(env.LogPath(), LogBytes({{1000, 0}}));
	const std::string other = env.Dir().File("copy from elsewhere.bin");
	WriteBytes(other, LogBytes({{5000, 0}, {6000, 1}, {7000, 0}}));
	// Counts everything below the directory, at any depth, so a file made and left in a
	// subdirectory is noticed too.
	auto entries = [&env] {
		return std::distance(std::filesystem::recursive_directory_iterator(env.Dir().Path()),
			std::filesystem::recursive_directory_iterator());
	};
	const auto before = entries();
	// No temporary directory is needed to read it.
	const std::string tmp = std::getenv("TMPDIR") != nullptr ? std::getenv("TMPDIR") : "";
	// The old value was copied into a string first, because setenv may invalidate the pointer
	// getenv returned.
	setenv("TMPDIR", env.Dir().File("no such directory").c_str(), 1);
	LogSource source;
	ASSERT_EQ(source.Use(other), "");
	std::unique_ptr<myLogfile> log = source.Log();
	log->LoadToRam();
	EXPECT_EQ(log->Count(), 3);
	EXPECT_EQ(log->GetFirstTimestamp(), 5000);
	EXPECT_EQ(source.LoadProblem(*log), "");
	EXPECT_EQ(std::getenv("UPTRAQ_LOG_DIR"), env.Dir().Path());
	EXPECT_EQ(entries(), before);
	if (tmp.empty())
		unsetenv("TMPDIR");
	else
		setenv("TMPDIR", tmp.c_str(), 1);
}

// The FIFO has no writer, so an ordinary blocking open for reading would hang the test instead of
// failing it.
TEST(LogSource, AFileThatCannotBeReadIsAnErrorThatSaysWhy)
{
	IsolatedEnvironment env;
	const std::string fifo = env.Dir().File("fifo");
	ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
	struct Case {
		std::string path;
		std::string error;
	} cases[] = {
		{env.Dir().File("missing.log"),
			"cannot read " + env.Dir().File("missing.log") + ": No such file or directory"},
		{env.Dir().Path(), "cannot read " + env.Dir().Path() + ": Is a directory"},
		{fifo, "cannot read " + fifo + ": not a regular file"},
		{env.LogPath() + "/below", "cannot read " + env.LogPath() + "/below: Not a directory"},
	};
	// The log must exist as a plain file here: only then does a path below it fail with "Not a
	// directory" rather than with a missing file.
	WriteBytes(env.LogPath(), {});
	for (const Case& c : cases) {
		SCOPED_TRACE(c.path);
		LogSource source;
		EXPECT_EQ(source.Use(c.path), c.error);
	}
}

// An empty path selects this machine's log. When that is missing the count is -1, and neither Use
// nor LoadProblem reports an error.
TEST(LogSource, ThisMachinesMissingLogIsAnEmptyLog)
{
	IsolatedEnvironment env;
	LogSource source;
	EXPECT_EQ(source.Use(""), "");
	std::unique_ptr<myLogfile> log = source.Log();
	log->LoadToRam();
	EXPECT_EQ(log->Count(), -1);
	EXPECT_EQ(source.LoadProblem(*log), "");
}

// A directory at the log's path stands for a log that is there but unreadable, which must not pass
// for the empty log above.
TEST(LogSource, ThisMachinesLogThatExistsButCannotBeReadIsAnError)
{
	IsolatedEnvironment env;
	std::filesystem::create_directory(env.LogPath());
	LogSource source;
	EXPECT_EQ(source.Use(""), "cannot read the log " + env.LogPath() + ": Is a directory");
}

} // namespace
