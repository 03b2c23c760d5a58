// The sidecar of boot facts: its reader takes whatever lies at its path,
// damaged or not, and answers the facts it can trust or none, never a
// failure; its writer appends whole synced lines, cuts a torn tail, keeps
// to one writer, never follows a link and stops at the size cap.
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "BootFacts.h"
#include "BootFactsLine.h"
#include "BootFactsWriter.h"
#include "TempDir.h"

namespace {

std::string read_text(const std::string& path)
{
	// A file that cannot be opened reads as an empty string, so a comparison with "" does not tell
	// a missing file from an empty one.
	std::ifstream in(path);
	return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_text(const std::string& path, const std::string& text)
{
	// The temporary stream is closed at the end of this statement, so the text is in the file
	// before the caller goes on. An existing file is emptied and filled again, not replaced by
	// another.
	std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// The newline belongs to the line: the reader takes a line as whole only when it ends in one.
const char kBoot[] = "{\"boot\":1000,\"boot_id\":\"b-1\",\"kernel\":\"6.1.0-18-amd64\"}\n";
// Belongs to the boot of kBoot and gives 1400 - 1100 = 300 seconds asleep, the figure most
// expectations below rest on.
const char kSleep[] = "{\"boot\":1000,\"asleep\":1100,\"awake\":1400}\n";

// Each text is loaded into a new table and judged by what is found for the boot stamped 1000. Many
// cases put kBoot before a bad line, so that they show the bad line lost and the facts before it
// kept.
TEST(BootFactsReader, TakesWhatItCanTrustAndNeverFails)
{
	struct Case {
		const char* name;
		std::string text;
		bool found; // facts for the boot stamped 1000
		std::string kernel;
		// Seconds in all, after joining. Sleeps of 1100 to 1400 and 1300 to 1500 become one of
		// 1100 to 1500, so 400 seconds and not 300 + 200 = 500.
		int64 asleep;
	} cases[] = {
		{"a boot and its sleep", std::string(kBoot) + kSleep, true, "6.1.0-18-amd64", 300},
		{"empty", "", false, "", 0},
		{"a torn last line is left out", std::string(kBoot) + "{\"boot\":1000,\"asleep\":1100,\"aw",
			true, "6.1.0-18-amd64", 0},
		{"a last line without its newline is left out",
			std::string(kBoot)
				+ "{\"boot\":1000,"
				  "\"asleep\":1100,\"awake\":1400}",
			true, "6.1.0-18-amd64", 0},
		{"zeros of a lost write, then whole lines", std::string(64, '\0') + "\n" + kBoot + kSleep,
			true, "6.1.0-18-amd64", 300},
		{"garbage lines are skipped", std::string("not json\n[1,2]\n\"x\"\n") + kBoot + kSleep,
			true, "6.1.0-18-amd64", 300},
		{"a key of the wrong type is no boot", "{\"boot\":\"1000\",\"kernel\":\"6.1\"}\n", false,
			"", 0},
		{"a kernel of the wrong type is skipped",
			std::string(kBoot) + "{\"boot\":1000,\"kernel\":7}\n", true, "6.1.0-18-amd64", 0},
		{"a sleep that ends before it begins is skipped",
			std::string(kBoot) + "{\"boot\":1000,\"asleep\":1400,\"awake\":1100}\n", true,
			"6.1.0-18-amd64", 0},
		{"a sleep before its boot began is skipped",
			std::string(kBoot) + "{\"boot\":1000,\"asleep\":900,\"awake\":1100}\n", true,
			"6.1.0-18-amd64", 0},
		{"a sleep without its end is skipped",
			std::string(kBoot) + "{\"boot\":1000,\"asleep\":1100}\n", true, "6.1.0-18-amd64", 0},
		{"a sleep written twice counts once", std::string(kBoot) + kSleep + kSleep, true,
			"6.1.0-18-amd64", 300},
		{"overlapping sleeps are joined",
			std::string(kBoot) + kSleep + "{\"boot\":1000,\"asleep\":1300,\"awake\":1500}\n", true,
			"6.1.0-18-amd64", 400},
		{"a sleep within another is the other one",
			std::string(kBoot) + kSleep + "{\"boot\":1000,\"asleep\":1200,\"awake\":1300}\n", true,
			"6.1.0-18-amd64", 300},

		{"a later boot line takes the place of the first",
			std::string(kBoot)
				+ "{\"boot\":1000,\"boot_id\":\"b-1\",\"kernel\":\"6.1.0-20-amd64\"}\n",
			true, "6.1.0-20-amd64", 0},
		{"fields it does not know are ignored", "{\"boot\":1000,\"kernel\":\"k\",\"new\":[1]}\n",
			true, "k", 0},
		{"an overlong text is no kernel",
			"{\"boot\":1000,\"kernel\":\"" + std::string(300, 'k') + "\"}\n", false, "", 0},
		{"a text of 256 bytes, the most, is a kernel",
			"{\"boot\":1000,\"kernel\":\"" + std::string(256, 'k') + "\"}\n", true,
			std::string(256, 'k'), 0},
		{"one of 257 is none", "{\"boot\":1000,\"kernel\":\"" + std::string(257, 'k') + "\"}\n",
			false, "", 0},
		{"a text of 256 bytes in another form (a space) is a kernel",
			"{\"boot\":1000, \"kernel\":\"" + std::string(256, 'k') + "\"}\n", true,
			std::string(256, 'k'), 0},
		{"one of 257 in another form is none",
			"{\"boot\":1000, \"kernel\":\"" + std::string(257, 'k') + "\"}\n", false, "", 0},
		{"escapes are decoded", "{\"boot\":1000,\"kernel\":\"6.1 \\u00e9\\\"\\ud83d\\ude00\"}\n",
			true, "6.1 \u00e9\"\U0001F600", 0},
		{"a lone surrogate is no text", "{\"boot\":1000,\"kernel\":\"\\ud83d\"}\n", false, "", 0},
		{"bytes that are no UTF-8 are no text", "{\"boot\":1000,\"kernel\":\"\xc0\xaf\"}\n", false,
			"", 0},
		{"an \u00e9 in three bytes, an overlong form, is no text",
			"{\"boot\":1000,\"kernel\":\"\xe0\x83\xa9\"}\n", false, "", 0},
		{"a control character in a text breaks the line", "{\"boot\":1000,\"kernel\":\"a\tb\"}\n",
			false, "", 0},
		{"text after the object breaks the line", "{\"boot\":1000,\"kernel\":\"k\"} x\n", false, "",
			0},
		{"a trailing comma breaks the line", "{\"boot\":1000,\"kernel\":\"k\",}\n", false, "", 0},
		{"a number with a leading zero breaks the line", "{\"boot\":01000}\n", false, "", 0},
		{"a fraction is no boot", "{\"boot\":1000.0,\"kernel\":\"k\"}\n", false, "", 0},
		{"a number past 64 bits is no boot", "{\"boot\":18446744073709552616,\"kernel\":\"k\"}\n",
			false, "", 0},
		{"the largest time is a sleep's end",
			std::string(kBoot)
				+ "{\"boot\":1000,\"asleep\":9223372036854775806,\"awake\":9223372036854775807}\n",
			true, "6.1.0-18-amd64", 1},
		{"the fields in another order", "{\"kernel\":\"k\",\"boot_id\":\"b\",\"boot\":1000}\n",
			true, "k", 0},
		{"the kernel before the boot id", "{\"boot\":1000,\"kernel\":\"k\",\"boot_id\":\"b\"}\n",
			true, "k", 0},
		{"a kernel given twice is the second",
			"{\"boot\":1000,\"kernel\":\"j\",\"kernel\":\"k\"}\n", true, "k", 0},
		{"a sleep with a field more is a sleep",
			std::string(kBoot) + "{\"boot\":1000,\"asleep\":1100,\"awake\":1400,\"x\":1}\n", true,
			"6.1.0-18-amd64", 300},
		{"a sleep with a space is a sleep",
			std::string(kBoot) + "{\"boot\":1000,\"asleep\":1100, \"awake\":1400}\n", true,
			"6.1.0-18-amd64", 300},
		{"a negative sleep start is before the boot",
			std::string(kBoot) + "{\"boot\":1000,\"asleep\":-1100,\"awake\":1400}\n", true,
			"6.1.0-18-amd64", 0},
		{"a sleep's end with a leading zero breaks the line",
			std::string(kBoot) + "{\"boot\":1000,\"asleep\":1100,\"awake\":01400}\n", true,
			"6.1.0-18-amd64", 0},
		{"a boot line with a kernel of the wrong type",
			"{\"boot\":1000,\"boot_id\":\"b\",\"kernel\":null}\n", false, "", 0},
		{"a huge exponent is no boot", "{\"boot\":1e99999,\"kernel\":\"k\"}\n", false, "", 0},
		{"spaces and unknown values of every kind are passed over",
			" { \"x\" : {\"a\":[true,false,"
			"null,-1.5e3,\"s\"]} , \"boot\" : 1000 , \"kernel\" : \"k\" } \r\n",
			true, "k", 0},
		{"nesting past the reader's depth breaks the line",
			"{\"boot\":1000,\"kernel\":\"k\",\"x\":" + std::string(100, '[') + std::string(100, ']')
				+ "}\n",
			false, "", 0},
		{"an unclosed nesting breaks the line",
			"{\"boot\":1000,\"kernel\":\"k\",\"x\":[[{\"a\":1]}\n", false, "", 0},
	};
	IsolatedEnvironment env;
	const std::string path = env.Dir().File("Uptraq.facts");
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		write_text(path, c.text);
		BootFactsTable table;
		table.Load(path);
		const BootFacts* facts = table.Find(1000);
		// Find answers null for a boot without facts. The assertion ends the whole test at the
		// first wrong answer, so the cases after it do not run.
		ASSERT_EQ(facts != nullptr, c.found);
		if (facts != nullptr) {
			EXPECT_EQ(facts->kernel, c.kernel);
			EXPECT_EQ(facts->AsleepSeconds(), c.asleep);
		}
		// No case names a boot of 1001, so a lookup that settled for the nearest stamp would show
		// here.
		EXPECT_EQ(table.Find(1001), nullptr);
	}
}

// Lines in or near the writer's own form, which the reader takes without
// the general parse, read field by field as any JSON object would.
TEST(BootFactsLines, TheWritersFormAndItsNeighboursReadAlike)
{
	struct Case {
		std::string text;
		// Whether the line is sound JSON, and then which numbers were usable. The two are
		// separate: a boot of 9223372036854775808, one past the largest int64, leaves a line that
		// parses but has no boot, and an awake of 1400.5 does the same to the sleep's end.
		bool parses, hasBoot, hasAsleep, hasAwake;
		int64 boot, asleep, awake;
		std::string bootId, kernel;
	} cases[] = {
		{R"({"boot":1000,"asleep":1100,"awake":1400})", true, true, true, true, 1000, 1100, 1400,
			"", ""},
		{R"({"boot":1000,"boot_id":"b","kernel":"k"})", true, true, false, false, 1000, 0, 0, "b",
			"k"},
		{R"({"boot":1000})", true, true, false, false, 1000, 0, 0, "", ""},
		{R"({"boot":9223372036854775807,"asleep":0,"awake":1})", true, true, true, true, INT64_MAX,
			0, 1, "", ""},
		{R"({"boot":9223372036854775808,"asleep":0,"awake":1})", true, false, true, true, 0, 0, 1,
			"", ""},
		{R"({"boot":1000,"asleep":1100,"awake":9999999999999999999})", true, true, true, false,
			1000, 1100, 0, "", ""},
		{R"({"boot":-1000,"asleep":-5,"awake":0})", true, true, true, true, -1000, -5, 0, "", ""},
		{R"({"boot":1000,"asleep":1100,"awake":1400,"awake":1500})", true, true, true, true, 1000,
			1100, 1500, "", ""},
		{R"({"boot":1000,"kernel":"k","boot_id":"b"})", true, true, false, false, 1000, 0, 0, "b",
			"k"},
		{R"({"boot":1000,"boot_id":"a\"b","kernel":"k"})", true, true, false, false, 1000, 0, 0,
			"a\"b", "k"},
		{R"({"boot":1000,"asleep":1100,"awake":1400} )", true, true, true, true, 1000, 1100, 1400,
			"", ""},
		{R"({"boot":1000,"asleep":1100,"awake":1400}})", false, true, true, true, 1000, 1100, 1400,
			"", ""},
		{R"({"boot":1000,"asleep":01100,"awake":1400})", false, true, false, false, 1000, 0, 0, "",
			""},
		{R"({"boot":1000,"asleep":1100,"awake":1400.5})", true, true, true, false, 1000, 1100, 0,
			"", ""},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.text);
		BootFactsLine line;
		ASSERT_EQ(line.Parse(c.text.data(), c.text.size()), c.parses);
		// A line that does not parse promises nothing about its fields, so they are not compared.
		if (!c.parses)
			continue;
		EXPECT_EQ(line.hasBoot, c.hasBoot);
		EXPECT_EQ(line.hasAsleep, c.hasAsleep);
		EXPECT_EQ(line.hasAwake, c.hasAwake);
		// A number is compared only where its flag is set; what the field holds otherwise is not
		// part of the contract tested here.
		if (c.hasBoot) {
			EXPECT_EQ(line.boot, c.boot);
		}
		if (c.hasAsleep) {
			EXPECT_EQ(line.asleep, c.asleep);
		}
		if (c.hasAwake) {
			EXPECT_EQ(line.awake, c.awake);
		}
		// Texts have no such flag in the table: one the line does not give is expected to be
		// empty.
		EXPECT_EQ(line.bootId, c.bootId);
		EXPECT_EQ(line.kernel, c.kernel);
		EXPECT_FALSE(line.badText);
	}
}

// A sleep of no length adds no time, but would split its run in two where
// sleep counts as off.
TEST(BootFactsReader, ASleepOfNoLengthIsNoSleep)
{
	IsolatedEnvironment env;
	const std::string path = env.Dir().File("Uptraq.facts");
	// The sleep lies after the boot's start, so its length of 1500 - 1500 = 0 is the only reason
	// to refuse it.
	write_text(path, std::string(kBoot) + "{\"boot\":1000,\"asleep\":1500,\"awake\":1500}\n");
	BootFactsTable table;
	table.Load(path);
	ASSERT_NE(table.Find(1000), nullptr);
	// The list itself is checked, because AsleepSeconds would be 0 whether the empty sleep was
	// kept or not.
	EXPECT_TRUE(table.Find(1000)->sleeps.empty());
}

TEST(BootFactsReader, ACopyAddsToItselfOnly)
{
	BootFactsTable table;
	// sizeof counts the terminating zero, so taking 2 off drops that and the newline: AddLine is
	// given a line without its end.
	ASSERT_TRUE(table.AddLine(std::string(kBoot, sizeof kBoot - 2)));
	// Both ways of copying take a turn. The first table is copy constructed from the original; the
	// second starts empty, which the Count check recognises, and is assigned from it.
	for (BootFactsTable copy : {BootFactsTable(table), BootFactsTable()}) {
		if (copy.Count() == 0)
			copy = table;
		ASSERT_TRUE(copy.AddLine(std::string(kSleep, sizeof kSleep - 2)));
		EXPECT_EQ(copy.Find(1000)->sleeps.size(), 1u);
		// Copies that shared their entries would show the new sleep in the original as well.
		EXPECT_TRUE(table.Find(1000)->sleeps.empty()) << "the original is untouched";
	}
}

TEST(BootFactsReader, WhatIsNoSidecarGivesNoFacts)
{
	IsolatedEnvironment env;
	const std::string path = env.Dir().File("Uptraq.facts");
	BootFactsTable table;
	table.Load(path);
	EXPECT_EQ(table.Count(), 0u) << "missing";
	// A plain open of a FIFO for reading waits until something opens it for writing. Nothing here
	// ever does, so a reader that waited would hang the test instead of failing it.
	ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
	table.Load(path);
	EXPECT_EQ(table.Count(), 0u) << "a FIFO, read without waiting for a writer";
	// The FIFO has to go first, since a directory cannot be made under a name already taken by
	// something else.
	std::filesystem::remove(path);
	std::filesystem::create_directory(path);
	table.Load(path);
	EXPECT_EQ(table.Count(), 0u) << "a directory";
	std::filesystem::remove(path);
	write_text(path, kBoot);
	// Growing the file by truncate fills it with zeros behind the sound boot line. A count of 0
	// therefore shows that the size alone refused the file, before that first line was taken.
	ASSERT_EQ(truncate(path.c_str(), BootFactsTable::kMaxSize + 1), 0);
	table.Load(path);
	EXPECT_EQ(table.Count(), 0u) << "over the size cap";
	ASSERT_EQ(truncate(path.c_str(), 0), 0);
	write_text(path, kBoot);
	table.Load(path);
	EXPECT_EQ(table.Count(), 1u) << "and a sound one again";
}

// Given a sidecar made to cost its readers memory and time (huge lines,
// deep nesting, zeros, numbers past any type), the reader holds at most one
// line of kMaxLine bytes, skips each damaged line whole and still finds the
// sound line after it.
TEST(BootFactsReader, HostileLinesAreSkippedWholeAndTheNextLineIsRead)
{
	struct Case {
		const char* name;
		// Each text ends in a newline, so that the sound line appended later starts a line of its
		// own. The case of empty lines stops 128 bytes short of 64 MiB, which leaves room for the
		// 56 bytes of kBoot within the size cap.
		std::string hostile; // before a sound line
	} cases[] = {
		{"63 MiB of one line of brackets", std::string(63 << 20, '[') + "\n"},
		{"64 MiB of empty lines, less the sound one", std::string((64 << 20) - 128, '\n')},
		{"ten 1 MB lines",
			[] {
				// Each kernel is 1,048,576 bytes long, far past the 256 a text may have, and there
				// are ten of them, so that a reader which gathered the lines would hold over 10
				// MB.
				std::string text;
				for (int i = 0; i < 10; i++)
					text += "{\"boot\":1000,\"kernel\":\"" + std::string(1 << 20, 'k') + "\"}\n";
				return text;
			}()},
		{"a line one byte too long",
			"{\"boot\":1000,\"kernel\":\"x\",\"pad\":\""
				+ std::string(BootFactsTable::kMaxLine - 34, 'p') + "\"}\n"},
		{"nesting as deep as a line holds",
			"{\"boot\":1000,\"x\":" + std::string(2000, '[') + std::string(2000, ']') + "}\n"},
		{"10 MB of zeros", std::string(10 << 20, '\0') + "\n"},
		{"a number of a thousand digits", "{\"boot\":" + std::string(1000, '9') + "}\n"},
	};
	IsolatedEnvironment env;
	const std::string path = env.Dir().File("Uptraq.facts");
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		write_text(path, c.hostile);
		BootFactsTable table;
		table.Load(path);
		// Loaded alone first, the hostile text must give no facts, so whatever is found after the
		// append comes from the sound line.
		EXPECT_EQ(table.Find(1000), nullptr);
		std::ofstream(path, std::ios::binary | std::ios::app) << kBoot;
		table.Load(path);
		ASSERT_NE(table.Find(1000), nullptr);
		// The line one byte too long names the kernel "x" for the same boot, so the kernel tells
		// which of the two lines was read.
		EXPECT_EQ(table.Find(1000)->kernel, "6.1.0-18-amd64");
		EXPECT_EQ(table.Count(), 1u);
	}
	// The text before the padding is 33 bytes and the closing quote and brace are 2, so a padding
	// of kMaxLine - 35 gives exactly kMaxLine. The case above pads with one byte more. The newline
	// does not count towards the limit.
	const std::string longest = "{\"boot\":1000,\"kernel\":\"x\",\"pad\":\""
		+ std::string(BootFactsTable::kMaxLine - 35, 'p') + "\"}";
	ASSERT_EQ(longest.size(), BootFactsTable::kMaxLine);
	write_text(path, longest + "\n");
	BootFactsTable table;
	table.Load(path);
	EXPECT_NE(table.Find(1000), nullptr) << "a line of exactly the limit is read";
}

// The live reload reads only what was appended: a load from the offset an
// earlier load answered adds the new whole lines and leaves a torn one for
// the next.
TEST(BootFactsReader, LoadFromAnOffsetAddsWhatWasAppended)
{
	IsolatedEnvironment env;
	const std::string path = env.Dir().File("Uptraq.facts");
	BootFactsTable table;
	// A missing file is no error: the offset given comes back, and a later load can start from it.
	EXPECT_EQ(table.LoadFrom(path, 0), 0) << "missing";
	write_text(path, std::string(kBoot) + "{\"boot\":1000,\"asl");
	const off_t first = table.LoadFrom(path, 0);
	// The answer is the end of the last whole line, 56 bytes in, and not the size of the file. The
	// torn bytes after it are thus read again by the next load, when they may have become a line.
	EXPECT_EQ(first, static_cast<off_t>(std::strlen(kBoot)));
	ASSERT_NE(table.Find(1000), nullptr);
	EXPECT_EQ(table.Find(1000)->AsleepSeconds(), 0);
	EXPECT_EQ(table.LoadFrom(path, first), first) << "only a torn line after it";

	// The bytes before the first offset stay the same and the torn line is now whole, as if the
	// writer had gone on. Another torn line follows for the next step.
	write_text(path, std::string(kBoot) + kSleep + "{\"boot\":2000}\n{\"boot\":2000,\"asl");
	const off_t second = table.LoadFrom(path, first);
	// 56 bytes of kBoot, 41 of kSleep and 14 of the line for boot 2000 with its newline make 111.
	EXPECT_EQ(second, static_cast<off_t>(std::strlen(kBoot) + std::strlen(kSleep) + 14));
	EXPECT_EQ(table.Find(1000)->AsleepSeconds(), 300);
	EXPECT_NE(table.Find(2000), nullptr);
	EXPECT_EQ(table.Count(), 2u);

	// Completes the torn line to a sleep of 2200 - 2100 = 100 seconds. It is found only if the
	// offset before pointed to the start of that line, not to its middle.
	std::ofstream(path, std::ios::binary | std::ios::app) << "eep\":2100,\"awake\":2200}\n";
	const off_t third = table.LoadFrom(path, second);
	EXPECT_GT(third, second);
	EXPECT_EQ(table.Find(2000)->AsleepSeconds(), 100);
	EXPECT_EQ(table.LoadFrom(path, third), third);
	EXPECT_EQ(table.Find(1000)->AsleepSeconds(), 300) << "nothing counted twice";
}

// Given a sidecar of many boots, only those of the log are kept, and a few
// later than its last start (facts appended right after a start record that
// the log read a moment before did not hold yet); the rest cost nothing.
TEST(BootFactsReader, OnlyTheLogsBootsAndAFewAfterItAreKept)
{
	IsolatedEnvironment env;
	const std::string path = env.Dir().File("Uptraq.facts");
	std::string text;
	for (int64 boot = 1000; boot < 1100; boot++)
		text += "{\"boot\":" + std::to_string(boot) + ",\"kernel\":\"k\"}\n";
	write_text(path, text);
	BootFactsTable table;
	// The stamps are out of order on purpose of the check: the last start is the greatest, 1050,
	// and not the last one given. Were it 1010, boot 1011 would count as just after it.
	table.KeepOnly({1050, 1010});
	table.Load(path);
	EXPECT_NE(table.Find(1010), nullptr);
	EXPECT_NE(table.Find(1050), nullptr);
	EXPECT_EQ(table.Find(1011), nullptr) << "not the log's, and before its last start";
	EXPECT_NE(table.Find(1051), nullptr) << "just after the log's last start";
	// The file has 49 boots after 1050, of which the first kMaxAhead are kept beside the log's own
	// two.
	EXPECT_EQ(table.Count(), 2 + BootFactsTable::kMaxAhead);
	EXPECT_EQ(table.Find(1051 + BootFactsTable::kMaxAhead), nullptr);

	// The log read again holds the next boot: its facts are the log's now.
	table.KeepOnly({1010, 1050, 1051});
	const off_t end = table.LoadFrom(path, 0);
	// The offset reaches the end of the file although most lines were passed over; a line that is
	// not kept still counts as read.
	EXPECT_EQ(end, static_cast<off_t>(text.size()));
	// Boot 1051 is now one of the log's three and no longer takes a place among those ahead, so
	// one more later boot fits in.
	EXPECT_EQ(table.Count(), 3 + BootFactsTable::kMaxAhead);
	table.KeepAll();
	table.Load(path);
	// With the limit lifted and the file loaded again, the boots passed over before are found as
	// well.
	EXPECT_EQ(table.Count(), 100u);
}

TEST(BootFactsReader, AsleepWithinCountsOnlyTheSpanAsked)
{
	BootFacts facts;
	// Sleeps of 100 and 300 seconds with a gap of 100 between them.
	facts.sleeps = {{100, 200}, {300, 600}};
	EXPECT_EQ(facts.AsleepSeconds(), 400);
	EXPECT_EQ(facts.AsleepWithin(0, 1000), 400);
	// The span cuts both sleeps: 150 to 200 gives 50 seconds and 300 to 400 gives 100.
	EXPECT_EQ(facts.AsleepWithin(150, 400), 150);
	// The span is exactly the gap. It touches the end of one sleep and the start of the next, and
	// neither adds a second.
	EXPECT_EQ(facts.AsleepWithin(200, 300), 0);
	// A span that ends before it starts counts as empty, not as a negative time.
	EXPECT_EQ(facts.AsleepWithin(500, 400), 0);
}

TEST(BootFactsLines, WrittenLinesReadBackAndTextsAreEscaped)
{
	BootFactsTable table;
	// The id holds quotes and a newline and the kernel a backslash, each of which would break the
	// line or change the text if written as it is.
	const std::string line = boot_facts_line(5, "id \"x\"\n", "6.1\\rt");
	ASSERT_EQ(line.back(), '\n');
	EXPECT_EQ(line.find('\n'), line.size() - 1) << "one line whatever the texts hold";
	EXPECT_TRUE(table.AddLine(line.substr(0, line.size() - 1)));
	// The sleep line names its boot by the same stamp, 5, which is how the reader puts it with the
	// boot line above.
	const std::string sleep = sleep_facts_line(5, {10, 20});
	EXPECT_EQ(sleep, "{\"boot\":5,\"asleep\":10,\"awake\":20}\n");
	EXPECT_TRUE(table.AddLine(sleep.substr(0, sleep.size() - 1)));
	ASSERT_NE(table.Find(5), nullptr);
	EXPECT_EQ(table.Find(5)->bootId, "id \"x\"\n");
	EXPECT_EQ(table.Find(5)->kernel, "6.1\\rt");
	// An empty text is left out of the line altogether, not written as an empty value.
	EXPECT_EQ(boot_facts_line(7, "", ""), "{\"boot\":7}\n");
	// Bytes that are no UTF-8 (a kernel named in Latin-1): each replaced,
	// the line still one that reads back.
	const std::string latin = boot_facts_line(8, "", "6.1-caf\xe9-\xff");
	// Each bad byte becomes the three bytes EF BF BD, the replacement character U+FFFD. The byte
	// E9 would open a sequence of three in UTF-8, but the hyphen after it does not continue one,
	// so only E9 is replaced and the hyphen stays.
	EXPECT_EQ(latin, "{\"boot\":8,\"kernel\":\"6.1-caf\xef\xbf\xbd-\xef\xbf\xbd\"}\n");
	EXPECT_TRUE(table.AddLine(latin.substr(0, latin.size() - 1)));
	ASSERT_NE(table.Find(8), nullptr);
	EXPECT_EQ(table.Find(8)->kernel, "6.1-caf\xef\xbf\xbd-\xef\xbf\xbd");
	EXPECT_EQ(boot_facts_path("/var/log/Uptraq.log"), "/var/log/Uptraq.facts");
}

// The test framework builds the fixture anew for each test, so each one has its own environment
// and starts without a sidecar. Path gives the same name at each call, and the tests use it both
// for the writer and to look at the file behind its back.
class BootFactsWrite : public testing::Test {
protected:
	std::string Path() const { return env.Dir().File("Uptraq.facts"); }
	IsolatedEnvironment env;
};

TEST_F(BootFactsWrite, TornTailIsCutBeforeTheFirstAppend)
{
	write_text(Path(), std::string(kBoot) + "{\"boot\":1000,\"asl");
	BootFactsWriter writer(Path());
	// Starts as false so that the check after Ready shows the writer setting it.
	bool fresh = false;
	ASSERT_EQ(writer.Ready(&fresh), B_OK);
	EXPECT_TRUE(fresh);
	ASSERT_EQ(writer.Append(kSleep), B_OK);
	// Without the cut, the sleep would be glued to the torn half line, and the reader would lose
	// both as one damaged line.
	EXPECT_EQ(read_text(Path()), std::string(kBoot) + kSleep);
	ASSERT_EQ(writer.Ready(&fresh), B_OK);
	EXPECT_FALSE(fresh) << "the same file, still as it was left";
	// The mask can only be read by setting another, so it is set to 0 and put back at once.
	const mode_t mask = umask(0);
	umask(mask);
	struct stat info {};
	stat(Path().c_str(), &info);
	// The expected mode follows the mask in force: 0644 under a mask of 022, but 0600 under 077.
	EXPECT_EQ(info.st_mode & 0777, 0644u & ~mask) << "readable by all, as the log";
}

TEST_F(BootFactsWrite, ATailWithNoNewlineAtAllIsCutWhole)
{
	// The 9000 bytes take three steps of the search for a newline, 4096, 4096 and 808, which ends
	// at the start of the file and leaves nothing to keep.
	write_text(Path(), std::string(9000, 'x'));
	BootFactsWriter writer(Path());
	bool fresh = false;
	ASSERT_EQ(writer.Ready(&fresh), B_OK);
	ASSERT_EQ(writer.Append(kBoot), B_OK);
	EXPECT_EQ(read_text(Path()), kBoot);
}

// The writer looks for the last newline from the end, 4096 bytes at a time:
// a newline at either edge of such a piece is found as any other.
TEST_F(BootFactsWrite, ATornTailIsCutAtTheLastNewlineWhereverItFalls)
{
	// The newline is at offset 5000. With a tail of 4095 the file has 9096 bytes and its last 4096
	// start at 5000, right on the newline; with 4096 they start at 5001, and the newline ends the
	// piece before.
	const std::string line = std::string(5000, 'a') + "\n";
	struct Case {
		const char* name;
		size_t tail; // the torn bytes after the line
	} cases[] = {
		{"the newline the first byte of the last piece", 4095},
		{"the newline the last byte of the piece before", 4096},
		{"the newline the last byte of the file", 0},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		write_text(Path(), line + std::string(c.tail, 'x'));
		BootFactsWriter writer(Path());
		bool fresh = false;
		ASSERT_EQ(writer.Ready(&fresh), B_OK);
		// Nothing was appended, so it is Ready that cuts the tail.
		EXPECT_EQ(read_text(Path()), line);
	}
}

// Given another program that appended to or cut the sidecar since this
// writer's last append: the writer takes the file as it is now (fresh, as
// after any change it did not make) and appends after its end, never over
// what the other wrote.
TEST_F(BootFactsWrite, ASizeChangedByAnotherIsTakenAsItIs)
{
	struct Case {
		const char* name;
		// A plain function pointer is enough, as the lambdas below capture nothing and get the
		// path as an argument.
		void (*change)(const std::string& path);
		std::string expected;
	} cases[] = {
		{"a line appended",
			[](const std::string& path) { std::ofstream(path, std::ios::app) << kSleep; },
			std::string(kBoot) + kSleep + kSleep},
		{"cut to nothing", [](const std::string& path) { truncate(path.c_str(), 0); }, kSleep},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		// The writer of the case before has left its file, and each case must begin with none.
		std::filesystem::remove(Path());
		BootFactsWriter writer(Path());
		bool fresh = false;
		ASSERT_EQ(writer.Ready(&fresh), B_OK);
		ASSERT_EQ(writer.Append(kBoot), B_OK);
		c.change(Path());
		// Ready has to come between the change and the append, because it is the call that
		// compares the file with what the writer left.
		ASSERT_EQ(writer.Ready(&fresh), B_OK);
		EXPECT_TRUE(fresh);
		ASSERT_EQ(writer.Append(kSleep), B_OK);
		EXPECT_EQ(read_text(Path()), c.expected);
	}
}

// Given a file that takes only part of an append (the size limit of the
// process, as a full disk would): the part is cut off at once, the failure
// said once however often it comes back, and said again after a success.
TEST_F(BootFactsWrite, AShortWriteIsCutOffAndSaidOnce)
{
	// Longer than what standard error is captured into meanwhile, which the
	// limit holds too.
	const std::string before = std::string(2000, 'p') + "\n" + kBoot;
	// The file is 2057 bytes long, which sets the limit below at 2067: of the 41 bytes of kSleep
	// only 10 fit.
	write_text(Path(), before);
	BootFactsWriter writer(Path());
	bool fresh = false;
	ASSERT_EQ(writer.Ready(&fresh), B_OK);
	const off_t whole = static_cast<off_t>(before.size());
	rlimit unlimited{};
	ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &unlimited), 0);
	// By default this signal ends the process. Ignored, it lets the write past the limit fail with
	// an error the writer can handle.
	const sighandler_t previous = signal(SIGXFSZ, SIG_IGN);
	rlimit limited = unlimited;
	// Only the soft limit is lowered. The hard one stays, so the process may raise the soft limit
	// again afterwards without privileges.
	limited.rlim_cur = static_cast<rlim_t>(whole + 10);
	testing::internal::CaptureStderr();
	ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
	std::vector<off_t> sizes;
	for (int attempt = 0; attempt < 3; attempt++) {
		EXPECT_NE(writer.Append(kSleep), B_OK);
		struct stat info {};
		stat(Path().c_str(), &info);
		sizes.push_back(info.st_size);
		// A failed append leaves the writer closed, so each further attempt needs Ready first.
		ASSERT_EQ(writer.Ready(&fresh), B_OK);
	}
	// The limit and the signal's handling belong to the whole process and must be put back before
	// other tests write files.
	setrlimit(RLIMIT_FSIZE, &unlimited);
	signal(SIGXFSZ, previous);
	const std::string said = testing::internal::GetCapturedStderr();
	EXPECT_EQ(sizes, std::vector<off_t>(3, whole)) << "what the short write left is cut";
	// The comparison is with the whole captured text, so a second message from the later attempts
	// would fail it.
	EXPECT_EQ(said, Path() + ": cannot append to it: " + status_text(B_DEVICE_FULL) + "\n");
	ASSERT_EQ(writer.Append(kSleep), B_OK);
	EXPECT_EQ(read_text(Path()), before + kSleep);
}

TEST_F(BootFactsWrite, DeletedOrReplacedSidecarIsOpenedAnew)
{
	BootFactsWriter writer(Path());
	bool fresh = false;
	ASSERT_EQ(writer.Ready(&fresh), B_OK);
	ASSERT_EQ(writer.Append(kBoot), B_OK);
	// An open file outlives its name, so appends could go on succeeding into a file nobody can
	// open. Ready must look at the path again to notice.
	std::filesystem::remove(Path());
	ASSERT_EQ(writer.Ready(&fresh), B_OK);
	EXPECT_TRUE(fresh) << "the caller writes its facts again";
	ASSERT_EQ(writer.Append(kSleep), B_OK);
	// The new file lacks the boot line written before, which is why the caller has to learn that
	// the file is fresh.
	EXPECT_EQ(read_text(Path()), kSleep);
	// This time the name never goes missing: the rename puts another, empty file in its place, so
	// checking that the path exists would not be enough.
	write_text(Path() + ".new", "");
	std::filesystem::rename(Path() + ".new", Path());
	ASSERT_EQ(writer.Ready(&fresh), B_OK);
	EXPECT_TRUE(fresh);
}

TEST_F(BootFactsWrite, OneWriterNoLinkAndTheCap)
{
	// Both writers live in one process, so the exclusion must work there too; record locks taken
	// with fcntl would not keep them apart. Making the second writer takes nothing, as the first
	// still gets the file when it calls Ready.
	BootFactsWriter first(Path());
	BootFactsWriter second(Path());
	bool fresh = false;
	ASSERT_EQ(first.Ready(&fresh), B_OK);
	EXPECT_EQ(second.Ready(&fresh), B_BUSY);

	const std::string target = env.Dir().File("elsewhere");
	const std::string link = env.Dir().File("linked.facts");
	// The target exists and could be written, so the refusal comes from the link and not from a
	// missing file.
	write_text(target, "");
	ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
	BootFactsWriter linked(link);
	EXPECT_EQ(linked.Ready(&fresh), B_LINK_LIMIT);
	EXPECT_EQ(read_text(target), "");

	const std::string full = env.Dir().File("full.facts");
	write_text(full, "");
	ASSERT_EQ(truncate(full.c_str(), BootFactsTable::kMaxSize - 10), 0);
	{
		// Opened for reading and writing together, the file keeps its size; a plain output stream
		// would empty it.
		std::fstream out(full, std::ios::in | std::ios::out | std::ios::binary);
		// The last byte becomes a newline. Without it the whole file of zeros would be one torn
		// tail, Ready would cut it to nothing, and the append below would fit.
		out.seekp(BootFactsTable::kMaxSize - 11);
		out << '\n';
	}
	BootFactsWriter capped(full);
	ASSERT_EQ(capped.Ready(&fresh), B_OK);
	testing::internal::CaptureStderr();
	// Only 10 bytes are left under the cap, and the line has 41.
	EXPECT_EQ(capped.Append(kSleep), B_FILE_TOO_LARGE);
	EXPECT_EQ(testing::internal::GetCapturedStderr(),
		full
			+ ": cannot append to it: it would pass "
			  "64 MiB, the most its readers load; the facts of later boots are not kept until its "
			  "older "
			  "lines are moved to an archive\n")
		<< "the cap has its own words";
	struct stat info {};
	stat(full.c_str(), &info);
	EXPECT_EQ(info.st_size, BootFactsTable::kMaxSize - 10) << "nothing written past the cap";
	EXPECT_EQ(capped.Append("x\n"), B_NO_INIT) << "closed after the failure";
	ASSERT_EQ(capped.Ready(&fresh), B_OK);
	// Two bytes fit into the 10 that are left, so one refused append does not shut the file to
	// shorter lines.
	EXPECT_EQ(capped.Append("x\n"), B_OK) << "what fits still goes in";
}

} // namespace
