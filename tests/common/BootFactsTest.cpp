// The sidecar of boot facts: its reader takes whatever lies at its path,
// damaged or not, and answers the facts it can trust or none, never a
// failure; its writer appends whole synced lines, cuts a torn tail, keeps
// to one writer, never follows a link and stops at the size cap.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "BootFacts.h"
#include "BootFactsWriter.h"
#include "TempDir.h"

namespace {

std::string read_text(const std::string& path)
{
	std::ifstream in(path);
	return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_text(const std::string& path, const std::string& text)
{
	std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

const char kBoot[] = "{\"boot\":1000,\"boot_id\":\"b-1\",\"kernel\":\"6.1.0-18-amd64\"}\n";
const char kSleep[] = "{\"boot\":1000,\"asleep\":1100,\"awake\":1400}\n";

TEST(BootFactsReader, TakesWhatItCanTrustAndNeverFails)
{
	struct Case {
		const char* name;
		std::string text;
		bool found;        // facts for the boot stamped 1000
		std::string kernel;
		int64 asleep;
	} cases[] = {
		{"a boot and its sleep", std::string(kBoot) + kSleep, true, "6.1.0-18-amd64", 300},
		{"empty", "", false, "", 0},
		{"a torn last line is left out", std::string(kBoot) + "{\"boot\":1000,\"asleep\":1100,\"aw",
			true, "6.1.0-18-amd64", 0},
		{"a last line without its newline is left out", std::string(kBoot) + "{\"boot\":1000,"
			"\"asleep\":1100,\"awake\":1400}", true, "6.1.0-18-amd64", 0},
		{"zeros of a lost write, then whole lines", std::string(64, '\0') + "\n" + kBoot + kSleep,
			true, "6.1.0-18-amd64", 300},
		{"garbage lines are skipped", std::string("not json\n[1,2]\n\"x\"\n") + kBoot + kSleep, true,
			"6.1.0-18-amd64", 300},
		{"a key of the wrong type is no boot", "{\"boot\":\"1000\",\"kernel\":\"6.1\"}\n", false, "", 0},
		{"a kernel of the wrong type is skipped", std::string(kBoot) + "{\"boot\":1000,\"kernel\":7}\n",
			true, "6.1.0-18-amd64", 0},
		{"a sleep that ends before it begins is skipped", std::string(kBoot)
			+ "{\"boot\":1000,\"asleep\":1400,\"awake\":1100}\n", true, "6.1.0-18-amd64", 0},
		{"a sleep before its boot began is skipped", std::string(kBoot)
			+ "{\"boot\":1000,\"asleep\":900,\"awake\":1100}\n", true, "6.1.0-18-amd64", 0},
		{"a sleep without its end is skipped", std::string(kBoot) + "{\"boot\":1000,\"asleep\":1100}\n",
			true, "6.1.0-18-amd64", 0},
		{"a sleep written twice counts once", std::string(kBoot) + kSleep + kSleep, true,
			"6.1.0-18-amd64", 300},
		{"overlapping sleeps are joined", std::string(kBoot) + kSleep
			+ "{\"boot\":1000,\"asleep\":1300,\"awake\":1500}\n", true, "6.1.0-18-amd64", 400},
		{"a later boot line takes the place of the first", std::string(kBoot)
			+ "{\"boot\":1000,\"boot_id\":\"b-1\",\"kernel\":\"6.1.0-20-amd64\"}\n", true,
			"6.1.0-20-amd64", 0},
		{"fields it does not know are ignored", "{\"boot\":1000,\"kernel\":\"k\",\"new\":[1]}\n",
			true, "k", 0},
		{"an overlong text is no kernel", "{\"boot\":1000,\"kernel\":\"" + std::string(300, 'k')
			+ "\"}\n", false, "", 0},
	};
	IsolatedEnvironment env;
	const std::string path = env.Dir().File("Uptraq.facts");
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		write_text(path, c.text);
		BootFactsTable table;
		table.Load(path);
		const BootFacts* facts = table.Find(1000);
		ASSERT_EQ(facts != nullptr, c.found);
		if (facts != nullptr) {
			EXPECT_EQ(facts->kernel, c.kernel);
			EXPECT_EQ(facts->AsleepSeconds(), c.asleep);
		}
		EXPECT_EQ(table.Find(1001), nullptr);
	}
}

// Read on from where the last read stopped, the table is the one a whole
// read gives: a torn tail is read again once it is whole.
TEST(BootFactsReader, ReadingOnFromAnOffsetAddsWhatWasAppended)
{
	IsolatedEnvironment env;
	const std::string path = env.Dir().File("Uptraq.facts");
	const std::string torn = "{\"boot\":1000,\"asleep\":1500,";
	write_text(path, std::string(kBoot) + kSleep + torn);
	BootFactsTable table;
	node_ref node;
	const off_t end = table.LoadFrom(path, 0, &node);
	EXPECT_EQ(end, static_cast<off_t>(std::string(kBoot).size() + std::string(kSleep).size()));
	EXPECT_EQ(table.Find(1000)->AsleepSeconds(), 300);
	std::ofstream(path, std::ios::app) << "\"awake\":1600}\n" << kSleep
		<< "{\"boot\":2000,\"kernel\":\"k\"}\n";
	node_ref again;
	const off_t next = table.LoadFrom(path, end, &again);
	EXPECT_EQ(again, node);
	EXPECT_EQ(next, static_cast<off_t>(read_text(path).size()));
	EXPECT_EQ(table.LoadFrom(path, next, &again), next) << "nothing new";
	BootFactsTable whole;
	whole.Load(path);
	for (const int64 start : {1000, 2000}) {
		ASSERT_NE(table.Find(start), nullptr);
		EXPECT_EQ(table.Find(start)->sleeps, whole.Find(start)->sleeps);
		EXPECT_EQ(table.Find(start)->kernel, whole.Find(start)->kernel);
	}
	EXPECT_EQ(table.Find(1000)->AsleepSeconds(), 400);
}

TEST(BootFactsReader, WhatIsNoSidecarGivesNoFacts)
{
	IsolatedEnvironment env;
	const std::string path = env.Dir().File("Uptraq.facts");
	BootFactsTable table;
	table.Load(path);
	EXPECT_EQ(table.Count(), 0u) << "missing";
	ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
	table.Load(path);
	EXPECT_EQ(table.Count(), 0u) << "a FIFO, read without waiting for a writer";
	std::filesystem::remove(path);
	std::filesystem::create_directory(path);
	table.Load(path);
	EXPECT_EQ(table.Count(), 0u) << "a directory";
	std::filesystem::remove(path);
	write_text(path, kBoot);
	ASSERT_EQ(truncate(path.c_str(), BootFactsTable::kMaxSize + 1), 0);
	table.Load(path);
	EXPECT_EQ(table.Count(), 0u) << "over the size cap";
	ASSERT_EQ(truncate(path.c_str(), 0), 0);
	write_text(path, kBoot);
	table.Load(path);
	EXPECT_EQ(table.Count(), 1u) << "and a sound one again";
}

TEST(BootFactsReader, AsleepWithinCountsOnlyTheSpanAsked)
{
	BootFacts facts;
	facts.sleeps = {{100, 200}, {300, 600}};
	EXPECT_EQ(facts.AsleepSeconds(), 400);
	EXPECT_EQ(facts.AsleepWithin(0, 1000), 400);
	EXPECT_EQ(facts.AsleepWithin(150, 400), 150);
	EXPECT_EQ(facts.AsleepWithin(200, 300), 0);
	EXPECT_EQ(facts.AsleepWithin(500, 400), 0);
}

TEST(BootFactsLines, WrittenLinesReadBackAndTextsAreEscaped)
{
	BootFactsTable table;
	const std::string line = boot_facts_line(5, "id \"x\"\n", "6.1\\rt");
	ASSERT_EQ(line.back(), '\n');
	EXPECT_EQ(line.find('\n'), line.size() - 1) << "one line whatever the texts hold";
	EXPECT_TRUE(table.AddLine(line.substr(0, line.size() - 1)));
	const std::string sleep = sleep_facts_line(5, {10, 20});
	EXPECT_EQ(sleep, "{\"boot\":5,\"asleep\":10,\"awake\":20}\n");
	EXPECT_TRUE(table.AddLine(sleep.substr(0, sleep.size() - 1)));
	ASSERT_NE(table.Find(5), nullptr);
	EXPECT_EQ(table.Find(5)->bootId, "id \"x\"\n");
	EXPECT_EQ(table.Find(5)->kernel, "6.1\\rt");
	EXPECT_EQ(boot_facts_line(7, "", ""), "{\"boot\":7}\n");
	EXPECT_EQ(boot_facts_path("/var/log/Uptraq.log"), "/var/log/Uptraq.facts");
}

class BootFactsWrite : public testing::Test {
protected:
	std::string Path() const { return env.Dir().File("Uptraq.facts"); }
	IsolatedEnvironment env;
};

TEST_F(BootFactsWrite, TornTailIsCutBeforeTheFirstAppend)
{
	write_text(Path(), std::string(kBoot) + "{\"boot\":1000,\"asl");
	BootFactsWriter writer(Path());
	bool fresh = false;
	ASSERT_EQ(writer.Ready(&fresh), B_OK);
	EXPECT_TRUE(fresh);
	ASSERT_EQ(writer.Append(kSleep), B_OK);
	EXPECT_EQ(read_text(Path()), std::string(kBoot) + kSleep);
	ASSERT_EQ(writer.Ready(&fresh), B_OK);
	EXPECT_FALSE(fresh) << "the same file, still as it was left";
	const mode_t mask = umask(0);
	umask(mask);
	struct stat info{};
	stat(Path().c_str(), &info);
	EXPECT_EQ(info.st_mode & 0777, 0644u & ~mask) << "readable by all, as the log";
}

TEST_F(BootFactsWrite, ATailWithNoNewlineAtAllIsCutWhole)
{
	write_text(Path(), std::string(9000, 'x'));
	BootFactsWriter writer(Path());
	bool fresh = false;
	ASSERT_EQ(writer.Ready(&fresh), B_OK);
	ASSERT_EQ(writer.Append(kBoot), B_OK);
	EXPECT_EQ(read_text(Path()), kBoot);
}

TEST_F(BootFactsWrite, DeletedOrReplacedSidecarIsOpenedAnew)
{
	BootFactsWriter writer(Path());
	bool fresh = false;
	ASSERT_EQ(writer.Ready(&fresh), B_OK);
	ASSERT_EQ(writer.Append(kBoot), B_OK);
	std::filesystem::remove(Path());
	ASSERT_EQ(writer.Ready(&fresh), B_OK);
	EXPECT_TRUE(fresh) << "the caller writes its facts again";
	ASSERT_EQ(writer.Append(kSleep), B_OK);
	EXPECT_EQ(read_text(Path()), kSleep);
	write_text(Path() + ".new", "");
	std::filesystem::rename(Path() + ".new", Path());
	ASSERT_EQ(writer.Ready(&fresh), B_OK);
	EXPECT_TRUE(fresh);
}

TEST_F(BootFactsWrite, OneWriterNoLinkAndTheCap)
{
	BootFactsWriter first(Path());
	BootFactsWriter second(Path());
	bool fresh = false;
	ASSERT_EQ(first.Ready(&fresh), B_OK);
	EXPECT_EQ(second.Ready(&fresh), B_BUSY);

	const std::string target = env.Dir().File("elsewhere");
	const std::string link = env.Dir().File("linked.facts");
	write_text(target, "");
	ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
	BootFactsWriter linked(link);
	EXPECT_EQ(linked.Ready(&fresh), B_LINK_LIMIT);
	EXPECT_EQ(read_text(target), "");

	const std::string full = env.Dir().File("full.facts");
	write_text(full, "");
	ASSERT_EQ(truncate(full.c_str(), BootFactsTable::kMaxSize - 10), 0);
	{
		std::fstream out(full, std::ios::in | std::ios::out | std::ios::binary);
		out.seekp(BootFactsTable::kMaxSize - 11);
		out << '\n';
	}
	BootFactsWriter capped(full);
	ASSERT_EQ(capped.Ready(&fresh), B_OK);
	EXPECT_EQ(capped.Append(kSleep), B_FILE_TOO_LARGE);
	struct stat info{};
	stat(full.c_str(), &info);
	EXPECT_EQ(info.st_size, BootFactsTable::kMaxSize - 10) << "nothing written past the cap";
	EXPECT_EQ(capped.Append("x\n"), B_NO_INIT) << "closed after the failure";
	ASSERT_EQ(capped.Ready(&fresh), B_OK);
	EXPECT_EQ(capped.Append("x\n"), B_OK) << "what fits still goes in";
}

} // namespace
