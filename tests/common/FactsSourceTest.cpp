// The boot facts read on from an earlier read: only what was appended to
// the same sidecar, and the whole file when it is another or shorter. The
// earlier read's table holds a boot the file does not, so that a read on
// keeps it and a whole read drops it.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

#include "FactsSource.h"
#include "HostRecord.h"
#include "TempDir.h"

namespace {

const char kBoot[] = "{\"boot\":1000,\"kernel\":\"a\"}\n";
const char kMore[] = "{\"boot\":2000,\"kernel\":\"b\"}\n";
// The log's boots: 5 (only the earlier read's table knows it), 1000, 2000.
const LogRecord kLog[] = {Record(5, LOG_START), Record(6, LOG_SHUTDOWN), Record(1000, LOG_START),
	Record(1001, LOG_SHUTDOWN), Record(2000, LOG_START)};
const int32 kRecords = 5;

TEST(FactsSource, ReadsOnOnlyFromTheSameSidecarNoShorter)
{
	enum Change { NOTHING, APPENDED, REPLACED, CUT };
	struct Case {
		const char* name;
		Change change;
		int32 records;    // of the log read now
		bool keptEarlier; // the earlier table's own boot is still there
		bool shared;      // the earlier table itself is the result
	} cases[] = {
		{"unchanged: the same table", NOTHING, kRecords, true, true},
		{"appended: read on", APPENDED, kRecords, true, false},
		{"replaced by another file: read whole", REPLACED, kRecords, false, false},
		{"cut shorter: read whole", CUT, kRecords, false, false},
		{"a log of other boots: read whole", NOTHING, kRecords - 1, false, false},
	};
	IsolatedEnvironment env;
	const std::string path = env.Dir().File("Uptraq.facts");
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		std::remove(path.c_str());
		std::ofstream(path) << kBoot;
		FactsSource first;
		first.SetPath(path, kLog, kRecords);
		ASSERT_NE(first.Table().Find(1000), nullptr);
		FactsRead earlier = first.ReadSoFar();
		auto marked = std::make_shared<BootFactsTable>(*earlier.table);
		marked->AddLine("{\"boot\":5,\"kernel\":\"earlier\"}");
		earlier.table = marked;

		if (c.change == APPENDED)
			std::ofstream(path, std::ios::app) << kMore;
		if (c.change == REPLACED) {
			std::ofstream(path + ".new") << kBoot << kMore;
			ASSERT_EQ(std::rename((path + ".new").c_str(), path.c_str()), 0);
		}
		if (c.change == CUT) {
			ASSERT_EQ(truncate(path.c_str(), 3), 0);
		}

		FactsSource next;
		next.SetPath(path, kLog, c.records, earlier);
		EXPECT_EQ(next.ReadSoFar().table, nullptr) << "nothing read before it is asked for";
		const BootFactsTable& table = next.Table();
		EXPECT_EQ(table.Find(5) != nullptr, c.keptEarlier);
		EXPECT_EQ(&table == marked.get(), c.shared);
		EXPECT_EQ(table.Find(2000) != nullptr, c.change == APPENDED || c.change == REPLACED);
		EXPECT_EQ(next.ReadSoFar().end,
			c.change == CUT ? 0
							: static_cast<off_t>(std::string(kBoot).size()
								+ (c.change == NOTHING ? 0 : std::string(kMore).size())));
	}
}

} // namespace

namespace {

// A sidecar of several MiB is read in parts on threads and the parts
// joined: the facts are those of one read from start to end, also for the
// boots whose lines lie in more than one part.
TEST(FactsSource, ALargeSidecarReadInPartsIsReadWhole)
{
	IsolatedEnvironment env;
	const std::string path = env.Dir().File("Uptraq.facts");
	std::vector<LogRecord> log;
	{
		std::ofstream out(path);
		for (int64 boot = 1000; boot < 1000 + 40000 * 10; boot += 10) {
			log.push_back(Record(boot, LOG_START));
			log.push_back(Record(boot + 9, LOG_SHUTDOWN));
			out << boot_facts_line(boot, "id-" + std::to_string(boot), std::string(60, 'k'));
			out << sleep_facts_line(boot, {boot + 1, boot + 2});
		}
		// Lines of early boots again at the end: a sleep written twice, a
		// later sleep, a boot line taking the first one's place.
		out << sleep_facts_line(1000, {1001, 1002}) << sleep_facts_line(1000, {1004, 1005});
		out << boot_facts_line(1010, "id-again", "kernel-again");
		out << "{\"boot\":1020,\"asleep\":"; // torn
	}
	ASSERT_GT(std::filesystem::file_size(path), 5u << 20);
	FactsSource parts;
	parts.SetPath(path, log.data(), static_cast<int32>(log.size()));
	const BootFactsTable& table = parts.Table();
	BootFactsTable whole;
	whole.Load(path);
	ASSERT_EQ(table.Count(), whole.Count());
	for (size_t i = 0; i < log.size(); i += 2) {
		const BootFacts* mine = table.Find(log[i].time);
		const BootFacts* expected = whole.Find(log[i].time);
		ASSERT_NE(mine, nullptr);
		EXPECT_EQ(mine->bootId, expected->bootId);
		EXPECT_EQ(mine->kernel, expected->kernel);
		EXPECT_EQ(mine->sleeps, expected->sleeps);
	}
	EXPECT_EQ(table.Find(1000)->sleeps.size(), 2u);
	EXPECT_EQ(table.Find(1010)->kernel, "kernel-again");
	std::ifstream in(path);
	const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	EXPECT_EQ(parts.ReadSoFar().end, static_cast<off_t>(text.rfind('\n') + 1));
}

} // namespace
