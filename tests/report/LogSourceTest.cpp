// Which log the report reads, and why a log cannot be read.
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "LogSource.h"
#include "TempDir.h"
#include "myLogfile.h"

namespace {

TEST(LogSource, AnOtherFileIsWhatTheLogReaderLoads)
{
	IsolatedEnvironment env;
	WriteBytes(env.LogPath(), LogBytes({{1000, 0}}));
	const std::string other = env.Dir().File("copy from elsewhere.bin");
	WriteBytes(other, LogBytes({{5000, 0}, {6000, 1}, {7000, 0}}));
	std::string linkDirectory;
	{
		LogSource source;
		ASSERT_EQ(source.Use(other), "");
		myLogfile log;
		log.LoadToRam();
		EXPECT_EQ(log.Count(), 3);
		EXPECT_EQ(log.GetFirstTimestamp(), 5000);
		linkDirectory = std::getenv("UPTRAQ_LOG_DIR");
		EXPECT_NE(linkDirectory, env.Dir().Path());
	}
	EXPECT_FALSE(FileExists(linkDirectory));
	EXPECT_TRUE(FileExists(other));
	EXPECT_EQ(std::getenv("UPTRAQ_LOG_DIR"), env.Dir().Path());
}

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
	WriteBytes(env.LogPath(), {});
	for (const Case& c : cases) {
		SCOPED_TRACE(c.path);
		LogSource source;
		EXPECT_EQ(source.Use(c.path), c.error);
	}
}

TEST(LogSource, ThisMachinesMissingLogIsAnEmptyLog)
{
	IsolatedEnvironment env;
	LogSource source;
	EXPECT_EQ(source.Use(""), "");
	EXPECT_EQ(std::getenv("UPTRAQ_LOG_DIR"), env.Dir().Path());
	myLogfile log;
	log.LoadToRam();
	EXPECT_EQ(log.Count(), -1);
}

TEST(LogSource, ThisMachinesLogThatExistsButCannotBeReadIsAnError)
{
	IsolatedEnvironment env;
	std::filesystem::create_directory(env.LogPath());
	LogSource source;
	EXPECT_EQ(source.Use(""), "cannot read the log " + env.LogPath() + ": Is a directory");
}

} // namespace
