// Node monitoring on real files through the application's real loop: what a
// viewer following its log must hear when records are appended, the log is
// replaced by a rename, deleted and made again, and when watches stop.
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "Application.h"
#include "FileReplace.h"
#include "NodeMonitor.h"
#include "NodeMonitorSteps.h"
#include "TempDir.h"

namespace {

using namespace node_monitor_steps;

class NodeMonitor : public testing::Test {
protected:
	void SetUp() override { make_file(log); }

	void Run(std::vector<Step> steps)
	{
		StepApp app(std::move(steps), &journal);
		app.Run();
	}
	// A listener of the log.
	std::unique_ptr<Listener> Watching(const char* name, uint32 flags)
	{
		auto listener = std::make_unique<Listener>(name, &journal);
		listener->fPath = log;
		EXPECT_EQ(watch_node(log.c_str(), flags, listener.get()), B_OK);
		return listener;
	}

	IsolatedEnvironment env;
	const std::string log = env.LogPath();
	std::vector<std::string> journal;
};

TEST_F(NodeMonitor, AppendsAndTouchesAreHeardAsStatChanges)
{
	auto a = Watching("a", B_WATCH_NAME | B_WATCH_STAT);
	Run({
		{"a record appended", [&] { append(log); }, 1},
		{"the heartbeat's touch",
			[&] {
				const timespec times[2] = {{0, UTIME_OMIT}, {1700000000, 0}};
				EXPECT_EQ(utimensat(AT_FDCWD, log.c_str(), times, 0), 0);
			},
			2},
		{"two writes in one turn of the loop",
			[&] {
				append(log, 4);
				append(log, 4);
			},
			3},
		// inotify tells a touch of the modification time alone as a write,
		// one of both times (touch(1)) as a change of attributes only.
		{"a touch of both times",
			[&] {
				const timespec times[2] = {{1700000100, 0}, {1700000100, 0}};
				EXPECT_EQ(utimensat(AT_FDCWD, log.c_str(), times, 0), 0);
			},
			4},
		// An attribute change too, but neither size nor time changed:
		// nothing to tell, and the append after it comes alone.
		{"the mode changed only", [&] { EXPECT_EQ(chmod(log.c_str(), 0600), 0); }, 4},
		{"a record appended after it", [&] { append(log); }, 5},
	});
	EXPECT_EQ(journal,
		(std::vector<std::string>{"a stat size time", "a stat time", "a stat size time",
			"a stat time", "a stat size time"}));
}

// Given a log replaced by a rename (by hand, and as the kit's atomic replace
// does it), the watch follows the new file and no longer hears the old one,
// still open and written.
TEST_F(NodeMonitor, ALogReplacedByRenameStaysWatched)
{
	const std::string fresh = env.Dir().File("fresh");
	const std::function<void()> replacements[] = {
		[&] {
			make_file(fresh, 16);
			ASSERT_EQ(rename(fresh.c_str(), log.c_str()), 0);
		},
		[&] {
			const std::vector<uint8> bytes(24, 2);
			ASSERT_EQ(kit::write_file(log.c_str(), bytes.data(), bytes.size()), B_OK);
		},
	};
	for (const std::function<void()>& replace : replacements) {
		journal.clear();
		auto a = Watching("a", B_WATCH_NAME | B_WATCH_STAT);
		int old = -1;
		Run({
			{"the log replaced",
				[&] {
					old = open(log.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
					replace();
				},
				1},
			{"the old file written, then the new one",
				[&] {
					EXPECT_EQ(write(old, "old", 3), 3);
					append(log);
				},
				2},
		});
		close(old);
		EXPECT_EQ(journal, (std::vector<std::string>{"a moved", "a stat size time"}));
	}
}

// The deletion must not also be heard as a change of the deleted file (its
// link count), nor the new file's first write be missed.
TEST_F(NodeMonitor, ALogDeletedAndMadeAgainStaysWatched)
{
	auto a = Watching("a", B_WATCH_NAME | B_WATCH_STAT);
	Run({
		{"deleted", [&] { ASSERT_EQ(unlink(log.c_str()), 0); }, 1},
		{"made again",
			[&] {
				const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
				ASSERT_GE(fd, 0);
				close(fd);
			},
			2},
		{"its first record", [&] { append(log); }, 3},
		{"moved away", [&] { ASSERT_EQ(rename(log.c_str(), env.Dir().File("away").c_str()), 0); },
			4},
		{"the moved file written, a new log made",
			[&] {
				append(env.Dir().File("away"));
				make_file(log);
			},
			5},
	});
	EXPECT_EQ(journal,
		(std::vector<std::string>{"a removed", "a created", "a stat size time", "a removed",
			"a created"}));
}

// Given more changes at once than inotify queues (thousands of files made
// beside the log), the events after the overflow are lost, the log's own
// among them: the watch compares the path with what it named and tells what
// became of it, and goes on hearing the file it names now.
TEST_F(NodeMonitor, AfterAnOverflowOfTheQueueTheLogIsLookedAtAgain)
{
	long queued = 16384;
	std::ifstream("/proc/sys/fs/inotify/max_queued_events") >> queued;
	auto overflow = [&] {
		for (long i = 0; i <= queued; i++)
			ASSERT_EQ(symlink("x", env.Dir().File("n" + std::to_string(i)).c_str()), 0);
	};
	const std::string fresh = env.Dir().File("fresh");
	auto a = Watching("a", B_WATCH_NAME | B_WATCH_STAT);
	Run({
		{"an overflow, then the log replaced by a rename",
			[&] {
				overflow();
				make_file(fresh, 16);
				ASSERT_EQ(rename(fresh.c_str(), log.c_str()), 0);
			},
			1},
		{"an append to the new log", [&] { append(log); }, 2},
		{"the files removed, an overflow again, then the log deleted",
			[&] {
				for (long i = 0; i <= queued; i++)
					unlink(env.Dir().File("n" + std::to_string(i)).c_str());
				overflow();
				ASSERT_EQ(unlink(log.c_str()), 0);
			},
			3},
		{"the log made again", [&] { make_file(log); }, 4},
	});
	EXPECT_EQ(journal,
		(std::vector<std::string>{"a moved", "a stat size time", "a removed", "a created"}));
}

// Given the log's directory removed with the log and made again (a
// restore, a test's log directory), the watch waits above it and hears the
// log made again there and what is written to it.
TEST_F(NodeMonitor, ALogWhoseDirectoryIsRemovedAndMadeAgainStaysWatched)
{
	const std::string top = env.Dir().File("var");
	const std::string directory = top + "/log";
	const std::string inside = directory + "/Uptraq.log";
	ASSERT_EQ(mkdir(top.c_str(), 0755), 0);
	ASSERT_EQ(mkdir(directory.c_str(), 0755), 0);
	make_file(inside);
	Listener a("a", &journal);
	a.fPath = inside;
	ASSERT_EQ(watch_node(inside.c_str(), B_WATCH_NAME | B_WATCH_STAT, &a), B_OK);
	Run({
		{"the directories removed", [&] { std::filesystem::remove_all(top); }, 2},
		{"made again, one after the other, and the log in them",
			[&] {
				ASSERT_EQ(mkdir(top.c_str(), 0755), 0);
				ASSERT_EQ(mkdir(directory.c_str(), 0755), 0);
				make_file(inside);
			},
			3},
		{"its first record", [&] { append(inside); }, 4},
	});
	EXPECT_EQ(journal,
		(std::vector<std::string>{"a removed", "a removed", "a created", "a stat size time"}));
}

TEST_F(NodeMonitor, AStoppedWatchHearsNothingMoreWhileAnotherGoesOn)
{
	auto a = Watching("a", B_WATCH_NAME | B_WATCH_STAT);
	auto b = Watching("b", B_WATCH_NAME | B_WATCH_STAT);
	Run({
		{"both hear an append", [&] { append(log); }, 2},
		{"a stops; an append",
			[&] {
				EXPECT_EQ(watch_node(log.c_str(), B_STOP_WATCHING, a.get()), B_OK);
				append(log);
			},
			3},
		{"b stops everything, a watches names again; the log deleted",
			[&] {
				EXPECT_EQ(stop_watching(b.get()), B_OK);
				EXPECT_EQ(watch_node(log.c_str(), B_WATCH_NAME, a.get()), B_OK);
				append(log);
				ASSERT_EQ(unlink(log.c_str()), 0);
			},
			4},
	});
	EXPECT_EQ(journal,
		(std::vector<std::string>{"a stat size time", "b stat size time", "b stat size time",
			"a removed"}));
}

TEST_F(NodeMonitor, EachWatcherHearsWhatItsFlagsAskFor)
{
	auto names = Watching("names", B_WATCH_NAME);
	auto stat = Watching("stat", B_WATCH_STAT);
	Run({
		{"an append", [&] { append(log); }, 1},
		{"a deletion", [&] { ASSERT_EQ(unlink(log.c_str()), 0); }, 2},
		{"the log made again and written", [&] { make_file(log); }, 3},
		{"an append", [&] { append(log); }, 4},
	});
	EXPECT_EQ(journal,
		(std::vector<std::string>{"stat stat size time", "names removed", "names created",
			"stat stat size time"}));
}

// inotify keeps one watch per inode: the watch of a directory as a file
// must not take the place of the watch of that directory for the files in
// it.
TEST_F(NodeMonitor, AWatchOfTheDirectoryItselfLeavesTheWatchesInItWhole)
{
	auto a = Watching("a", B_WATCH_NAME | B_WATCH_STAT);
	Listener directory("dir", &journal);
	ASSERT_EQ(watch_node(env.Dir().Path().c_str(), B_WATCH_STAT, &directory), B_OK);
	Run({
		{"the log deleted", [&] { ASSERT_EQ(unlink(log.c_str()), 0); }, 1},
	});
	EXPECT_EQ(journal, std::vector<std::string>{"a removed"});
}

// A looper deleted while it watches must not be posted to afterwards.
TEST_F(NodeMonitor, ADeletedLooperStopsWatching)
{
	auto gone = Watching("gone", B_WATCH_NAME | B_WATCH_STAT);
	auto stays = Watching("stays", B_WATCH_STAT);
	Run({
		{"the first looper deleted; an append",
			[&] {
				gone.reset();
				append(log);
			},
			1},
	});
	EXPECT_EQ(journal, (std::vector<std::string>{"stays stat size time"}));
}

TEST_F(NodeMonitor, RefusesWhatItCannotWatch)
{
	Listener listener("l", &journal);
	const std::string missingDirectory = env.Dir().File("none/Uptraq.log");
	const std::string notYetMade = env.Dir().File("later.log");
	struct Case {
		const char* name;
		const char* path;
		uint32 flags;
		BLooper* target;
		status_t status;
	} cases[] = {
		{"a null path", nullptr, B_WATCH_STAT, &listener, B_BAD_VALUE},
		{"an empty path", "", B_WATCH_STAT, &listener, B_BAD_VALUE},
		{"a directory's path", "/tmp/", B_WATCH_STAT, &listener, B_BAD_VALUE},
		{"no target", log.c_str(), B_WATCH_STAT, nullptr, B_BAD_VALUE},
		{"unknown flags", log.c_str(), 0x80, &listener, B_BAD_VALUE},
		{"stopping what is not watched", log.c_str(), B_STOP_WATCHING, &listener, B_BAD_VALUE},
		{"a directory that does not exist", missingDirectory.c_str(), B_WATCH_NAME, &listener,
			B_ENTRY_NOT_FOUND},
		{"a file not made yet", notYetMade.c_str(), B_WATCH_NAME, &listener, B_OK},
	};
	for (const Case& c : cases)
		EXPECT_EQ(watch_node(c.path, c.flags, c.target), c.status) << c.name;
	EXPECT_EQ(stop_watching(nullptr), B_BAD_VALUE);
}

} // namespace
