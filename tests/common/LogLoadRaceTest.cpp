// Loading a log that the daemon changes while the load reads it. Linux does
// not make a read atomic against a truncation: a read under way when the
// daemon cuts off the last record (a restart within the boot takes back its
// shutdown record) can bring that record back as zeros, and the reader would
// take {0, start} for an end record. This binary's read() takes the place of
// the C library's, so that a test can change the file at that moment.
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "TempDir.h"
#include "myLogfile.h"

namespace {

// Runs after each read() with what the read brought, while set.
std::function<void(uint8* buffer, ssize_t got)> sAfterRead;

} // namespace

extern "C" ssize_t read(int fd, void* buffer, size_t size)
{
	ssize_t got = syscall(SYS_read, fd, buffer, size);
	if (sAfterRead && got > 0)
		sAfterRead(static_cast<uint8*>(buffer), got);
	return got;
}

namespace {

void cut_to(const std::string& path, off_t size)
{
	ASSERT_EQ(truncate(path.c_str(), size), 0);
}

void append(const std::string& path, const std::vector<uint8>& bytes)
{
	int fd = open(path.c_str(), O_WRONLY | O_APPEND);
	ASSERT_GE(fd, 0);
	ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
	close(fd);
}

struct RaceCase {
	const char* name;
	// What the daemon does to the file during the first full read, and to
	// the bytes that read brought.
	std::function<void(const std::string& path, uint8* buffer, ssize_t got)> during;
	bool everyRead; // the daemon changes the file during every read
	int32 count;
	int32 lastKind; // GetShutdown of entry 0
	int32 lastEnd;  // the end of entry 0 when it is finished
};

const int32 kStart = 1000000000;
const int32 kShutdown = 1000003600;
const int32 kNewShutdown = 1000007200;

TEST(LogLoad, TakesOnlyRecordsTheFileHeldWhileTheDaemonChangesIt)
{
	const RaceCase cases[] = {
		{"a shutdown record cut off during the read is not taken for a start record",
			[](const std::string& path, uint8* buffer, ssize_t got) {
				cut_to(path, 8);
				std::memset(buffer + 8, 0, got - 8);
			},
			false, 1, -1, 0},
		{"a record cut off and a new one appended during the read: the new one is taken",
			[](const std::string& path, uint8* buffer, ssize_t got) {
				cut_to(path, 8);
				std::memset(buffer + 8, 0, got - 8);
				append(path, LogBytes({{kNewShutdown, 1}}));
			},
			false, 2, 1, kNewShutdown},
		{"a log that grows during every read leaves out its last two records",
			[](const std::string& path, uint8*, ssize_t) {
				append(path, LogBytes({{kNewShutdown, 0}}));
			},
			true, 2, 1, kShutdown},
	};
	for (const RaceCase& race : cases) {
		SCOPED_TRACE(race.name);
		IsolatedEnvironment env;
		WriteBytes(env.LogPath(), LogBytes({{kStart, 0}, {kShutdown, 1}}));
		int reads = 0;
		sAfterRead = [&](uint8* buffer, ssize_t got) {
			if (reads++ == 0 || race.everyRead)
				race.during(env.LogPath(), buffer, got);
		};
		myLogfile log;
		log.LoadToRam();
		sAfterRead = nullptr;
		ASSERT_GT(reads, 0) << "the load must read through this binary's read()";

		EXPECT_EQ(log.Count(), race.count);
		if (race.count < 1)
			continue;
		int64 duration = 0;
		EXPECT_EQ(log.GetTimestamp(0, &duration), kStart);
		EXPECT_EQ(log.GetShutdown(0), race.lastKind);
		if (race.lastKind > 0) {
			EXPECT_EQ(kStart + duration, race.lastEnd);
		}
	}
}

} // namespace
