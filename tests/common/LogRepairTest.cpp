// Mending a misaligned log: what is inserted where, that every byte the log
// held stays in its order, and that the daemon's start mends the log while
// readers tell the damaged entries.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

#include "FixedTime.h"
#include "LogHistory.h"
#include "LogRepair.h"
#include "TempDir.h"
#include "UptimeSummary.h"
#include "myLogfile.h"

namespace {

// A record as the repair inserts it.
std::vector<uint8> Marked(int32 time, int8 kind)
{
	std::vector<uint8> bytes = LogBytes({{time, kind}});
	bytes[5] = kRepairMark;
	return bytes;
}

std::vector<uint8> Join(const std::vector<std::vector<uint8>>& parts)
{
	std::vector<uint8> bytes;
	for (const std::vector<uint8>& part : parts)
		bytes.insert(bytes.end(), part.begin(), part.end());
	return bytes;
}

// The log without the records the repair marked: what it held before.
std::vector<uint8> Unmarked(const std::vector<uint8>& bytes)
{
	std::vector<uint8> kept;
	size_t at = 0;
	for (; at + 8 <= bytes.size(); at += 8) {
		if (bytes[at + 5] != kRepairMark)
			kept.insert(kept.end(), bytes.begin() + at, bytes.begin() + at + 8);
	}
	kept.insert(kept.end(), bytes.begin() + at, bytes.end());
	return kept;
}

TEST(LogRepair, InsertsOneMarkedRecordWhereTheAlternationBreaksAndRemovesNothing)
{
	struct Case {
		const char* name;
		std::vector<uint8> log;
		std::vector<uint8> mended;
		size_t inserted;
	} cases[] = {
		{"an aligned log stays as it is", LogBytes({{10, 0}, {20, 1}, {30, 0}, {40, 2}, {50, 0}}),
			LogBytes({{10, 0}, {20, 1}, {30, 0}, {40, 2}, {50, 0}}), 0},
		{"an empty log stays empty", {}, {}, 0},
		{"a second end: an entry of no length at its time", LogBytes({{10, 0}, {20, 1}, {30, 1}}),
			Join({LogBytes({{10, 0}, {20, 1}}), Marked(30, 0), LogBytes({{30, 1}})}), 1},
		{"a start where an end belongs: the run before ends there, as a crash",
			LogBytes({{10, 0}, {30, 0}, {40, 1}}),
			Join({LogBytes({{10, 0}}), Marked(30, 2), LogBytes({{30, 0}, {40, 1}})}), 1},
		{"an end first", LogBytes({{20, 2}, {30, 0}}),
			Join({Marked(20, 0), LogBytes({{20, 2}, {30, 0}})}), 1},
		{"an unknown kind where a start belongs counts as an end",
			LogBytes({{10, 0}, {20, 1}, {30, 7}, {40, 0}}),
			Join({LogBytes({{10, 0}, {20, 1}}), Marked(30, 0), LogBytes({{30, 7}, {40, 0}})}), 1},
		{"breaks in several places, and a torn tail kept at the end",
			Join({LogBytes({{10, 0}, {20, 1}, {25, 1}, {30, 0}, {35, 0}, {40, 1}}), {0xab, 0xcd}}),
			Join({LogBytes({{10, 0}, {20, 1}}), Marked(25, 0), LogBytes({{25, 1}, {30, 0}}),
				Marked(35, 2), LogBytes({{35, 0}, {40, 1}}), {0xab, 0xcd}}),
			2},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		size_t inserted = 99;
		const std::vector<uint8> mended = MendedLog(c.log.data(), c.log.size(), &inserted);
		EXPECT_EQ(mended, c.mended);
		EXPECT_EQ(inserted, c.inserted);
		EXPECT_EQ(Unmarked(mended), c.log) << "every byte stays, in its order";
		size_t again = 99;
		EXPECT_EQ(MendedLog(mended.data(), mended.size(), &again), mended);
		EXPECT_EQ(again, 0u) << "a mended log needs nothing more";
	}
}

class LogRepairAtStart : public testing::Test {
protected:
	// Present 1,000,000,000, 3,600 s since boot: this boot began at B.
	static constexpr int32 B = 999996400;
	void SetUp() override
	{
		test_clock::SetPresent(1000000000);
		test_clock::SetSinceBoot(3600000000LL);
	}
	void TearDown() override { test_clock::Release(); }

	IsolatedEnvironment env;
};

// Given [start, shutdown, shutdown] from an older version, every later
// record would pair wrongly for ever: the daemon's start mends it, keeping
// the file's mode and its modification time (a crashed boot's last beat).
TEST_F(LogRepairAtStart, TheDaemonsStartMendsTheLogAndReadersTellTheDamagedEntry)
{
	WriteBytes(env.LogPath(), LogBytes({{B - 9000, 0}, {B - 8000, 1}, {B - 7000, 1}}));
	chmod(env.LogPath().c_str(), 0640);
	const timespec beat[2] = {{B - 6000, 0}, {B - 6000, 0}};
	utimensat(AT_FDCWD, env.LogPath().c_str(), beat, 0);
	{
		myLogfile writer;
		testing::internal::CaptureStderr();
		writer.WriteStart();
		EXPECT_EQ(testing::internal::GetCapturedStderr(),
			env.LogPath()
				+ ": its records no longer alternated start, end; 1 marked record inserted, "
				  "nothing removed (see uptraqd(8))\n");
		writer.Touch();
		EXPECT_EQ(ReadBytes(env.LogPath()),
			Join({LogBytes({{B - 9000, 0}, {B - 8000, 1}}), Marked(B - 7000, 0),
				LogBytes({{B - 7000, 1}, {B, 0}})}));
	}
	struct stat status {};
	ASSERT_EQ(stat(env.LogPath().c_str(), &status), 0);
	EXPECT_EQ(status.st_mode & 07777, 0640u);

	myLogfile reader;
	reader.LoadToRam();
	ASSERT_EQ(reader.Entries(), 3);
	EXPECT_FALSE(reader.IsDamaged(0));
	EXPECT_TRUE(reader.IsDamaged(1));
	EXPECT_FALSE(reader.IsDamaged(2));
	EXPECT_FALSE(reader.IsDamaged(3));
	EXPECT_TRUE(reader.IsRunning(2));
	const UptimeSummary summary = SummarizeLog(LogHistory::Of(reader, 1000000000));
	EXPECT_EQ(summary.boots, 2);
	EXPECT_EQ(summary.damaged, 1);
	EXPECT_EQ(summary.shutdowns, 1);
	EXPECT_TRUE(summary.running);
	EXPECT_EQ(summary.runningStart, B) << "the running entry starts at this boot";
}

// Given a misaligned log the repair cannot mend within the cap the readers
// load (over it already, or pushed over it by the marked records), the
// daemon's start says so, naming the file and the cap, leaves the log as
// it is and appends nothing to it.
TEST_F(LogRepairAtStart, AMisalignedLogTheCapLeavesNoRoomToMendIsToldAndNotWritten)
{
	const off_t cap = myLogfile::kMaxLoadSize;
	struct Case {
		const char* name;
		off_t size; // of the log: shutdown records after a first start
		const char* says;
	} cases[] = {
		{"one record over the cap", cap + 8,
			": it is larger than 64 MiB, the most its readers load"},
		{"at the cap, mended past it", cap,
			": its records no longer alternate, and mended it would "
			"be larger than 64 MiB"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		{
			std::vector<uint8> log(static_cast<size_t>(c.size), 0);
			const std::vector<uint8> end = LogBytes({{B - 7000, 1}});
			for (size_t at = 8; at + 8 <= log.size(); at += 8)
				std::copy(end.begin(), end.end(), log.begin() + at);
			const std::vector<uint8> first = LogBytes({{B - 9000, 0}});
			std::copy(first.begin(), first.end(), log.begin());
			WriteBytes(env.LogPath(), log);
		}
		myLogfile writer;
		testing::internal::CaptureStderr();
		EXPECT_NE(writer.WriteStart(), B_OK);
		writer.Touch();
		const std::string said = testing::internal::GetCapturedStderr();
		EXPECT_EQ(said.find(env.LogPath() + c.says), 0u) << said;
		EXPECT_NE(said.find("move its older part to an archive"), std::string::npos) << said;
		EXPECT_EQ(said.find('\n'), said.size() - 1) << "said once: " << said;
		EXPECT_EQ(static_cast<off_t>(ReadBytes(env.LogPath()).size()), c.size) << "left as it was";
	}
}

} // namespace
