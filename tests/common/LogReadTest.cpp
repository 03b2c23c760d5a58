// The read side of the log: loading real files and answering for entries.
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "FixedTime.h"
#include "TempDir.h"
#include "myLogfile.h"

namespace {

// Each test puts raw bytes at the log's path in an isolated environment, has a myLogfile load them
// with LoadToRam, and checks what it then answers. A record takes 8 bytes, with its kind in byte
// 4, and entry n is made of records 2n and 2n + 1. Load reuses the fixture's one log, so each load
// replaces the answers of the one before; tests that need an untouched object make their own.
// Answers that depend on the present need the clock fixed first.
class LogRead : public testing::Test {
protected:
	void TearDown() override { test_clock::Release(); }

	// Loads a log holding bytes (or no file when bytes is null).
	myLogfile& Load(const std::vector<uint8>* bytes)
	{
		// Null only skips the write: a file left by an earlier Load in the same test would still
		// be read.
		if (bytes != nullptr)
			WriteBytes(env.LogPath(), *bytes);
		log.LoadToRam();
		return log;
	}
	myLogfile& Load(const std::vector<uint8>& bytes) { return Load(&bytes); }

	std::string Line(int32 n)
	{
		char buffer[128];
		return log.GetString(n, buffer, sizeof buffer) ? buffer : "(null)";
	}

	// Declared before log, so the environment is set up before log is constructed and outlives it.
	IsolatedEnvironment env;
	myLogfile log;
};

const time_t kPresent = test_clock::Utc("1999-12-25 12:00:00");

TEST_F(LogRead, EmptyOrMissingLogHasNoEntries)
{
	test_clock::ScopedPresent present(kPresent);
	for (bool missing : {true, false}) {
		SCOPED_TRACE(missing ? "missing" : "empty");
		std::remove(env.LogPath().c_str());
		std::vector<uint8> empty;
		myLogfile fresh;
		if (!missing)
			WriteBytes(env.LogPath(), empty);
		fresh.LoadToRam();
		// A value no answer would give, to show that a missing entry leaves the caller's duration
		// alone.
		int64 duration = 77;
		// No bytes at all gives -1, whereas 1 to 7 bytes give 0 (see
		// RecordCountIgnoresTrailingBytes).
		EXPECT_EQ(fresh.Count(), -1);
		EXPECT_EQ(fresh.GetTimestamp(0, &duration), 0);
		EXPECT_EQ(duration, 77);
		testing::internal::CaptureStdout();
		EXPECT_EQ(fresh.GetTm(0, &duration), nullptr);
		EXPECT_EQ(testing::internal::GetCapturedStdout(), "return(NULL)\n");
		EXPECT_EQ(fresh.GetShutdown(0), -1);
		char buffer[128];
		EXPECT_EQ(fresh.GetString(0, buffer, sizeof buffer), nullptr);
		// With no record to answer from, the first timestamp falls back to the present.
		EXPECT_EQ(fresh.GetFirstTimestamp(), kPresent);
		EXPECT_EQ(FileExists(env.LogPath()), !missing) << "the reader never creates the log";
	}
}

TEST_F(LogRead, LoadStatusSaysWhyNothingWasLoaded)
{
	EXPECT_EQ(log.LoadStatus(), B_NO_INIT) << "before LoadToRam";
	const std::string path = env.LogPath();
	struct Case {
		const char* name;
		std::function<void()> make;
		status_t status;
		int32 count;
	} cases[] = {
		{"no log file", [] {}, B_ENTRY_NOT_FOUND, -1},
		{"an empty log", [&] { WriteBytes(path, {}); }, B_OK, -1},
		{"two records",
			[&] {
				WriteBytes(path, LogBytes({{100, 0}, {200, 1}}));
			},
			B_OK, 2},
		{"exactly the largest log loaded",
			[&] {
				WriteBytes(path, {});
				// Extending the file by truncate fills it with zeros, which read as start records
				// with zero reserved bytes, so the content passes and only the size is tested.
				ASSERT_EQ(truncate(path.c_str(), myLogfile::kMaxLoadSize), 0);
			},
			B_OK, static_cast<int32>(myLogfile::kMaxLoadSize / 8)},
		{"one byte more",
			[&] {
				WriteBytes(path, {});
				// The limit is on bytes, not whole records: the extra byte alone would be a torn
				// tail, yet the log is refused.
				ASSERT_EQ(truncate(path.c_str(), myLogfile::kMaxLoadSize + 1), 0);
			},
			B_FILE_TOO_LARGE, -1},
		{"a directory in its place", [&] { ASSERT_EQ(mkdir(path.c_str(), 0755), 0); },
			B_IS_A_DIRECTORY, -1},
		// Opening a FIFO for reading would wait for a writer for ever.
		{"a FIFO in its place, not waited on", [&] { ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); },
			B_BAD_TYPE, -1},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		// Also removes the empty directory of an earlier case, which would make mkfifo fail.
		std::remove(path.c_str());
		c.make();
		myLogfile fresh;
		fresh.LoadToRam();
		// The count alone cannot tell an empty log from a failed load, as both give -1; the status
		// does.
		EXPECT_EQ(fresh.LoadStatus(), c.status);
		EXPECT_EQ(fresh.Count(), c.count);
	}
	std::remove(path.c_str());
}

// Given a file of other content read as the log (the boot facts beside it,
// a text): it is refused, and says which record gave it away; a log with a
// few foreign records keeps them as damaged entries, and a torn tail stays
// a torn tail.
TEST_F(LogRead, AFileWhoseRecordsAreMostlyForeignIsNoLog)
{
	// Puts the valid records first, alternating kinds 0 and 1, so the first foreign record is
	// number valid + 1, counting from 1.
	auto records = [](int valid, int foreign, uint8 kind, uint8 reserved) {
		std::vector<uint8> bytes;
		for (int i = 0; i < valid + foreign; i++) {
			const bool good = i < valid;
			const uint8 record[8]
				= {0x10, 0x20, 0x30, 0x38, static_cast<uint8>(good ? i % 2 : kind),
					static_cast<uint8>(good ? 0 : reserved), 0, 0};
			bytes.insert(bytes.end(), record, record + 8);
		}
		return bytes;
	};
	const std::string text = "{\"boot\":946717200,\"kernel\":\"6.1.0-18-amd64\"}\n";
	// A log is refused when fewer than half of its whole records are valid: 3 of 7 fails, 4 of 8
	// passes.
	const struct {
		const char* name;
		std::vector<uint8> bytes;
		status_t status;
		int32 count;
		// Names the first foreign record, counted from 1, with its kind unsigned. In the text
		// above, byte 4 is the second 'o' of "boot", hence kind 111 in record 1.
		const char* reason;
	} cases[] = {
		{"the boot facts read as the log", std::vector<uint8>(text.begin(), text.end()), B_BAD_TYPE,
			-1, "record 1 has kind 111"},
		{"fewer than half the records of known kinds", records(3, 4, 9, 0), B_BAD_TYPE, -1,
			"record 4 has kind 9"},
		{"fewer than half with zero reserved bytes", records(3, 4, 1, 7), B_BAD_TYPE, -1,
			"record 4 has the reserved bytes 07 00 00"},
		{"a kind byte read as negative", records(1, 2, 0xff, 0), B_BAD_TYPE, -1,
			"record 2 has kind 255"},
		{"exactly half the records the program's", records(4, 4, 9, 0), B_OK, 8, ""},
		{"one foreign record in a thousand", records(999, 1, 200, 0), B_OK, 1000, ""},
		{"a torn tail",
			[&] {
				// The three bytes after the last whole record count neither as a record nor as
				// foreign.
				std::vector<uint8> bytes = records(4, 0, 0, 0);
				bytes.insert(bytes.end(), {0xff, 0xff, 0xff});
				return bytes;
			}(),
			B_OK, 4, ""},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.name);
		const myLogfile& loaded = Load(c.bytes);
		EXPECT_EQ(loaded.LoadStatus(), c.status);
		EXPECT_EQ(loaded.Count(), c.count);
		EXPECT_EQ(loaded.NotALogReason(), c.reason);
	}
	const myLogfile& oneInAThousand = Load(records(999, 1, 200, 0));
	// The foreign record has index 999, the second of entry 499; entry 498 holds records 996 and
	// 997.
	EXPECT_TRUE(oneInAThousand.IsDamaged(499)) << "the entry of the foreign record";
	EXPECT_FALSE(oneInAThousand.IsDamaged(498));
}

TEST_F(LogRead, EntriesPairRecordsByPosition)
{
	test_clock::ScopedPresent present(kPresent);
	const int32 t = static_cast<int32>(kPresent) - 7200;
	// The first two records make entry 0, lasting 9000 - 1000 = 8000 s; the third has no end and
	// makes the running entry 1.
	Load(LogBytes({{t - 9000, 0}, {t - 1000, 1}, {t, 0}}));
	int64 duration = 0;
	EXPECT_EQ(log.GetTimestamp(0, &duration), t - 9000);
	EXPECT_EQ(duration, 8000);
	EXPECT_EQ(log.GetShutdown(0), 1);
	EXPECT_EQ(log.GetTimestamp(1, &duration), t);
	EXPECT_EQ(duration, 7200) << "a running entry lasts until now";
	EXPECT_EQ(log.GetShutdown(1), -1);
	// An index past either end gives timestamp 0.
	EXPECT_EQ(log.GetTimestamp(2, &duration), 0);
	EXPECT_EQ(log.GetTimestamp(-1, &duration), 0);
	EXPECT_EQ(log.GetFirstTimestamp(), t - 9000);
	EXPECT_EQ(Line(1), "25.12.1999 10:00:00 - --.--.---- --:--:-- - 2:00:00");
	EXPECT_EQ(Line(2), "(null)");
}

TEST_F(LogRead, RecordCountIgnoresTrailingBytes)
{
	const struct {
		size_t size;
		int32 count;
	} cases[] = {{1, 0}, {7, 0}, {8, 1}, {12, 1}, {16, 2}, {23, 2}};
	test_clock::ScopedPresent present(kPresent);
	for (const auto& c : cases) {
		SCOPED_TRACE(c.size);
		std::vector<uint8> bytes = LogBytes({{1000, 0}, {2000, 1}, {3000, 0}});
		// Cuts the 24 bytes of three records, so that 23 leaves two whole records and 7 stray
		// bytes.
		bytes.resize(c.size, 0x55);
		myLogfile fresh;
		WriteBytes(env.LogPath(), bytes);
		fresh.LoadToRam();
		EXPECT_EQ(fresh.Count(), c.count);
		if (c.count == 0) {
			EXPECT_EQ(fresh.GetFirstTimestamp(), kPresent);
		}
	}
}

TEST_F(LogRead, TextLineOfAFinishedEntry)
{
	Load(LogBytes({{static_cast<int32>(test_clock::Utc("1999-12-24 18:05:09")), 0},
		{static_cast<int32>(test_clock::Utc("1999-12-24 20:10:00")), 1}}));
	EXPECT_EQ(Line(0), "24.12.1999 18:05:09 - 24.12.1999 20:10:00 - 2:04:51");
}

TEST_F(LogRead, NegativeDurationShowsAsUnsignedInTheLine)
{
	Load(LogBytes({{1000, 0}, {999, 1}}));
	int64 duration = 0;
	EXPECT_EQ(log.GetTimestamp(0, &duration), 1000);
	EXPECT_EQ(duration, -1);
	ASSERT_NE(log.GetTm(0, &duration), nullptr);
	EXPECT_EQ(duration, -1);
	// The line takes -1 as an unsigned 32-bit number: 4294967295 s = 1193046 h + 28 min + 15 s.
	EXPECT_EQ(Line(0), "01.01.1970 00:16:40 - 01.01.1970 00:16:39 - 1193046:28:15");
}

TEST_F(LogRead, TextLineNeverPassesItsBuffer)
{
	Load(LogBytes({{1000, 0}, {999, 1}}));
	const std::string whole = "01.01.1970 00:16:40 - 01.01.1970 00:16:39 - 1193046:28:15";
	char buffer[80];
	std::memset(buffer, '#', sizeof buffer);
	// 50 bytes is the least accepted. From there the line is cut to size - 1 characters and a
	// terminator; the whole line has 57 characters and needs 58.
	EXPECT_EQ(log.GetString(0, buffer, 49), nullptr);
	EXPECT_EQ(buffer[0], '#') << "a refused call leaves the buffer alone";
	for (uint32 size = 50; size <= 58; size++) {
		SCOPED_TRACE(size);
		std::memset(buffer, '#', sizeof buffer);
		ASSERT_EQ(log.GetString(0, buffer, size), buffer);
		// The byte just past the given size must keep its filler; even at 58 it lies within the
		// 80-byte buffer.
		EXPECT_EQ(buffer[size], '#');
		EXPECT_EQ(std::string(buffer), whole.substr(0, size - 1));
	}
}

TEST_F(LogRead, EndKindIsTheSignedKindByte)
{
	std::vector<uint8> bytes
		= LogBytes({{1000, 0}, {2000, 2}, {3000, 0}, {4000, 1}, {5000, 0}, {6000, 0}});
	// The kind byte of the sixth record, the end of entry 2. Read as signed it is -1, the same
	// answer a running entry gives.
	bytes[8 * 5 + 4] = 0xFF;
	Load(bytes);
	EXPECT_EQ(log.GetShutdown(0), 2);
	EXPECT_EQ(log.GetShutdown(1), 1);
	EXPECT_EQ(log.GetShutdown(2), -1);
}

TEST_F(LogRead, LocalTimeIsTheOneStaticRecord)
{
	Load(LogBytes({{86400 * 3, 0}, {86400 * 3 + 10, 1}, {86400 * 5, 0}, {86400 * 5 + 10, 1}}));
	int64 duration = 0;
	struct tm* first = log.GetTm(0, &duration);
	ASSERT_NE(first, nullptr);
	EXPECT_EQ(first->tm_mday, 4);
	struct tm* second = log.GetTm(1, &duration);
	EXPECT_EQ(first, second);
	// The second call overwrote the record first points to: day 4 became day 6. A caller must copy
	// what it needs before calling again.
	EXPECT_EQ(first->tm_mday, 6);
}

TEST_F(LogRead, LineUsesTheLocalZone)
{
	setenv("TZ", "Europe/Berlin", 1);
	LocalTime::ZoneChanged();
	Load(LogBytes({{static_cast<int32>(test_clock::Utc("2000-07-01 10:00:00")), 0},
		{static_cast<int32>(test_clock::Utc("2000-07-01 11:00:00")), 1}}));
	// Taken while Berlin is still the zone, two hours ahead of UTC in July, so 10:00 shows as
	// 12:00. The zone then goes back to UTC for the tests that follow.
	std::string line = Line(0);
	setenv("TZ", "UTC", 1);
	LocalTime::ZoneChanged();
	EXPECT_EQ(line, "01.07.2000 12:00:00 - 01.07.2000 13:00:00 - 1:00:00");
}

} // namespace
