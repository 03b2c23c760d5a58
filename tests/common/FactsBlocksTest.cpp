// The boot facts read a block of entries at a time give every entry the
// facts a table of the whole sidecar gives it, walked forward, back or at
// random, over several blocks, also where the sidecar is made of a few
// runs in the log's order; one of more runs, or a log whose starts do not
// rise, is read as a table; lines appended after the first question are
// not read.
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "EntryFacts.h"
#include "FactsBlocks.h"
#include "FactsSource.h"
#include "HostRecord.h"
#include "TempDir.h"

namespace {

// Entries over two blocks and a part of a third.
const int32 kBlock = FactsBlocks::kBlock;
const int32 kEntries = kBlock * 2 + 40;

int64 start_of(int32 n)
{
	return 100000 + int64{n} * 1000;
}

// The log: every entry ended but the last, which runs.
std::vector<LogRecord> log_records(bool rising = true)
{
	std::vector<LogRecord> records;
	for (int32 n = 0; n < kEntries; n++) {
		// A clock set back: entry 300 starts before entry 299.
		const int64 start = !rising && n == 300 ? start_of(n) - 1500 : start_of(n);
		records.push_back(Record(start, LOG_START));
		if (n + 1 < kEntries)
			records.push_back(Record(start + 900, LOG_SHUTDOWN));
	}
	return records;
}

std::string boot_line(int64 boot, const std::string& kernel)
{
	return "{\"boot\":" + std::to_string(boot) + ",\"boot_id\":\"id-" + std::to_string(boot)
		+ "\",\"kernel\":\"" + kernel + "\"}\n";
}

std::string sleep_line(int64 boot, int64 asleep, int64 awake)
{
	return "{\"boot\":" + std::to_string(boot) + ",\"asleep\":" + std::to_string(asleep)
		+ ",\"awake\":" + std::to_string(awake) + "}\n";
}

// What the daemon writes: each boot's line and sleeps after the boot
// before's, with what happens to a real sidecar along the way.
std::string in_order(int32 from = 0, int32 to = kEntries)
{
	std::string text;
	for (int32 n = from; n < to; n++) {
		const int64 boot = start_of(n);
		if (n % 7 == 3)
			continue; // a boot without facts
		text += boot_line(boot, "6.1.0-" + std::to_string(n % 5));
		if (n % 3 == 0)
			text += sleep_line(boot, boot + 100, boot + 200);
		if (n % 11 == 0) {
			// The daemon restarted within the boot: its lines again, the
			// boot line with another kernel taking the place of the first.
			text += sleep_line(boot, boot + 100, boot + 200);
			text += boot_line(boot, "restarted");
			text += sleep_line(boot, boot + 150, boot + 300);
		}
		if (n % 13 == 5)
			text += "{\"boot\":" + std::to_string(boot) + ",\"asleep\n"; // damaged
		if (n % 17 == 8)
			text += boot_line(boot + 1, "not in the log");
		if (n % 19 == 2)
			text += "{\"kernel\":\"x\",\"boot\":" + std::to_string(boot) + ",\"extra\":[1]}\n";
		if (n % 29 == 6) {
			// Sleeps in lines of another form: a key escaped, a text first.
			text += "{\"boot\":" + std::to_string(boot) + ",\"\\u0061sleep\":"
				+ std::to_string(boot + 600) + ",\"awake\":" + std::to_string(boot + 700) + "}\n";
			text += "{\"boot\":" + std::to_string(boot) + ",\"kernel\":\"k\",\"asleep\":"
				+ std::to_string(boot + 800) + ",\"awake\":" + std::to_string(boot + 850) + "}\n";
		}
		if (n % 23 == 4)
			text += sleep_line(boot, boot + 500, boot + 400); // ends before it begins
	}
	return text;
}

void write_text(const std::string& path, const std::string& text)
{
	std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

void expect_same(const BootFacts* a, const BootFacts* b, int32 n)
{
	SCOPED_TRACE("entry " + std::to_string(n));
	ASSERT_EQ(a == nullptr, b == nullptr);
	if (a == nullptr)
		return;
	EXPECT_EQ(a->bootId, b->bootId);
	EXPECT_EQ(a->kernel, b->kernel);
	EXPECT_EQ(a->sleeps, b->sleeps);
}

TEST(FactsBlocks, GiveEveryEntryTheTablesFactsInAnyOrderOfAsking)
{
	struct Case {
		const char* name;
		std::string text;
		bool rising; // the log's starts
		bool blocks; // read in blocks, not as a table
	} cases[] = {
		{"as the daemon writes it", in_order(), true, true},
		{"a sleep of the boot before after the next's boot line: two runs",
			[] {
				std::string text = in_order();
				const std::string next
					= boot_line(start_of(kBlock + 1), "6.1.0-" + std::to_string((kBlock + 1) % 5));
				text.insert(text.find(next) + next.size(),
					sleep_line(start_of(kBlock), start_of(kBlock) + 300, start_of(kBlock) + 400));
				return text;
			}(),
			true, true},
		{"a sleep of an early boot appended last: two runs",
			in_order() + sleep_line(start_of(5), start_of(5) + 600, start_of(5) + 700), true, true},
		{"a boot line for an early boot last: two runs", in_order() + boot_line(start_of(1), "z"),
			true, true},
		{"earlier boots imported between the daemon's lines: three runs",
			in_order(300, 500) + in_order(0, 300) + in_order(500), true, true},
		{"more runs than are kept: a table",
			[] {
				std::string text;
				for (size_t run = 0; run <= FactsBlocks::kMaxRuns; run++)
					text += boot_line(start_of(0), std::to_string(run))
						+ boot_line(start_of(1), "b");
				return text;
			}(),
			true, false},
		{"as many runs as are kept",
			[] {
				std::string text;
				for (size_t run = 0; run < FactsBlocks::kMaxRuns; run++)
					text += boot_line(start_of(0), std::to_string(run))
						+ boot_line(start_of(1), "b");
				return text;
			}(),
			true, true},
		{"boots only after the log's last", boot_line(start_of(kEntries) + 5, "ahead"), true, true},
		{"boots only missing from the log",
			boot_line(start_of(3) + 1, "a") + boot_line(start_of(9) + 1, "b"), true, true},
		{"boots of the log after others missing from it",
			boot_line(start_of(400) + 1, "a") + boot_line(start_of(2), "b")
				+ boot_line(start_of(401), "c"),
			true, true},
		{"nothing but damage", "{\"boot\":\n\n\n{]\n", true, true},
		{"a torn last line", in_order() + "{\"boot\":" + std::to_string(start_of(kEntries - 1)),
			true, true},
		{"a log whose clock was set back: a table", in_order(), false, false},
	};
	IsolatedEnvironment env;
	const std::string path = env.Dir().File("Uptraq.facts");
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		write_text(path, c.text);
		const std::vector<LogRecord> records = log_records(c.rising);
		const auto count = static_cast<int32>(records.size());

		FactsBlocks blocks;
		EXPECT_EQ(blocks.Open(path, records.data(), count), c.blocks);

		FactsSource table;
		table.SetPath(path, records.data(), count);
		FactsSource inBlocks;
		inBlocks.ReadInBlocks();
		inBlocks.SetPath(path, records.data(), count);
		const EntryFacts expected(table, records.data(), count);
		const EntryFacts blocked(inBlocks, records.data(), count);
		ASSERT_EQ(blocked.Any(), expected.Any());

		// The sleeps alone, as a summary asks for them, before any other
		// facts were read.
		for (int32 n = kEntries - 1; n >= 0; n--) {
			EXPECT_EQ(blocked.AsleepWithin(n, start_of(n), start_of(n) + 1000),
				expected.AsleepWithin(n, start_of(n), start_of(n) + 1000))
				<< "entry " << n;
		}
		std::vector<int32> order;
		for (int32 n = 0; n < kEntries; n++)
			order.push_back(n); // forward
		for (int32 n = kEntries - 1; n >= 0; n--)
			order.push_back(n); // back
		for (int32 n = 0; n < kEntries; n++)
			order.push_back(n * 97 % kEntries); // at random
		for (int32 n : order) {
			expect_same(blocked.Of(n), expected.Of(n), n);
			EXPECT_EQ(blocked.AsleepWithin(n, start_of(n), start_of(n) + 250),
				expected.AsleepWithin(n, start_of(n), start_of(n) + 250));
			if (testing::Test::HasFailure())
				return;
		}
		// The facts of one block stay while another's are asked for.
		const BootFacts* first = blocked.Of(0);
		const BootFacts* second = blocked.Of(kBlock);
		expect_same(first, expected.Of(0), 0);
		expect_same(second, expected.Of(kBlock), kBlock);
		EXPECT_EQ(blocked.Of(kEntries), nullptr);
		EXPECT_EQ(blocked.Of(-1), nullptr);
	}
}

TEST(FactsBlocks, LinesAppendedAfterTheFirstQuestionAreNotRead)
{
	IsolatedEnvironment env;
	const std::string path = env.Dir().File("Uptraq.facts");
	const int64 last = start_of(kEntries - 1);
	write_text(path, boot_line(start_of(0), "first") + boot_line(last, "running"));
	const std::vector<LogRecord> records = log_records();
	FactsSource source;
	source.ReadInBlocks();
	source.SetPath(path, records.data(), static_cast<int32>(records.size()));
	const EntryFacts facts(source, records.data(), static_cast<int32>(records.size()));
	ASSERT_TRUE(facts.Any());

	// The daemon appends a sleep of the running boot; a boot of the log
	// without facts gets some from a line out of order.
	std::ofstream(path, std::ios::app)
		<< sleep_line(last, last + 10, last + 20) << boot_line(start_of(1), "late");
	const BootFacts* running = facts.Of(kEntries - 1);
	ASSERT_NE(running, nullptr);
	EXPECT_EQ(running->kernel, "running");
	EXPECT_TRUE(running->sleeps.empty());
	EXPECT_EQ(facts.Of(1), nullptr);
	ASSERT_NE(facts.Of(0), nullptr);
	EXPECT_EQ(facts.Of(0)->kernel, "first");

	// Read again, the same source takes them.
	source.SetPath(path, records.data(), static_cast<int32>(records.size()));
	ASSERT_NE(facts.Of(1), nullptr);
	EXPECT_EQ(facts.Of(1)->kernel, "late");
	EXPECT_EQ(facts.Of(kEntries - 1)->sleeps.size(), 1u);
}

} // namespace
