// The facts of imported boots: which journal entries are believed, how a
// sleep is paired, and which imported boot a source's facts go to.
#include <gtest/gtest.h>

#include "ImportFacts.h"

namespace {

// Times are in microseconds, so the first boot runs from second 1000 to 9000 and the second from
// 10000 to 20000. The sleeps in the cases below lie within the first.
const char kListing[] = "[{\"index\":-1,\"boot_id\":\"0123456789abcdef0123456789abcdef\","
						"\"first_entry\":1000000000,\"last_entry\":9000000000},"
						"{\"index\":0,\"boot_id\":\"fedcba9876543210fedcba9876543210\","
						"\"first_entry\":10000000000,\"last_entry\":20000000000}]";
const char kFirst[] = "0123456789abcdef0123456789abcdef";

// The defaults make an entry as systemd-sleep writes it as root; each case changes just the
// argument it is about. Seconds become the journal's microseconds.
std::string sleep_entry(const char* id, int64 seconds, const char* uid = "0",
	const char* comm = "systemd-sleep", const char* boot = kFirst)
{
	return std::string("{\"MESSAGE_ID\":\"") + id + "\",\"_BOOT_ID\":\"" + boot + "\",\"_UID\":\""
		+ uid + "\",\"_COMM\":\"" + comm + "\",\"__REALTIME_TIMESTAMP\":\""
		+ std::to_string(seconds * 1000000) + "\"}\n";
}

TEST(JournalFacts, OnlySystemdSleepsOwnPairsAreSleeps)
{
	// Each case gives the sleeps expected of the first boot. In the forged start's case, believing
	// the entry at 2500 would turn the sleep into {2500, 2600}; in the last case the broken lines
	// are passed over and the pair around them still matches.
	struct Case {
		const char* name;
		std::string lines;
		std::vector<SleepSpan> sleeps;
	} cases[] = {
		{"a start and its stop", sleep_entry(kSleepStartId, 2000) + sleep_entry(kSleepStopId, 2600),
			{{2000, 2600}}},
		{"two sleeps",
			sleep_entry(kSleepStartId, 2000) + sleep_entry(kSleepStopId, 2600)
				+ sleep_entry(kSleepStartId, 3000) + sleep_entry(kSleepStopId, 3100),
			{{2000, 2600}, {3000, 3100}}},
		{"a start without its stop: power lost asleep", sleep_entry(kSleepStartId, 2000), {}},
		{"a stop without its start", sleep_entry(kSleepStopId, 2600), {}},
		{"written by another user",
			sleep_entry(kSleepStartId, 2000, "1000") + sleep_entry(kSleepStopId, 2600, "1000"), {}},
		{"written by another program as root",
			sleep_entry(kSleepStartId, 2000, "0", "logger")
				+ sleep_entry(kSleepStopId, 2600, "0", "logger"),
			{}},
		{"a forged start does not shorten a real sleep",
			sleep_entry(kSleepStartId, 2000) + sleep_entry(kSleepStartId, 2500, "1000")
				+ sleep_entry(kSleepStopId, 2600),
			{{2000, 2600}}},
		{"the stop in another boot",
			sleep_entry(kSleepStartId, 2000)
				+ sleep_entry(kSleepStopId, 2600, "0", "systemd-sleep",
					"fedcba9876543210fedcba9876543210"),
			{}},
		{"not JSON",
			"garbage\n" + sleep_entry(kSleepStartId, 2000) + "{\n"
				+ sleep_entry(kSleepStopId, 2600),
			{{2000, 2600}}},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		const std::vector<SourceFacts> facts = ParseJournalFacts(kListing, "", c.lines);
		// Both listed boots come back even when no sleep is found, and the checks below index into
		// the result.
		ASSERT_EQ(facts.size(), 2u);
		EXPECT_EQ(facts[0].start, 1000);
		EXPECT_EQ(facts[0].bootId, "01234567-89ab-cdef-0123-456789abcdef");
		EXPECT_EQ(facts[0].sleeps, c.sleeps);
	}
}

TEST(JournalFacts, TheKernelIsNamedByTheKernelItself)
{
	// Both messages have the form of the kernel's first line; only _TRANSPORT tells them apart.
	// The version is the word after "Linux version", without the text in parentheses.
	const std::string kernels
		= std::string(
			  "{\"MESSAGE\":\"Linux version 6.1.0-18-amd64 (debian-kernel@lists.debian.org)\","
			  "\"_BOOT_ID\":\"")
		+ kFirst
		+ "\",\"_TRANSPORT\":\"kernel\"}\n"
		  "{\"MESSAGE\":\"Linux version 9.9-forged (x)\",\"_BOOT_ID\":"
		  "\"fedcba9876543210fedcba9876543210\",\"_TRANSPORT\":\"syslog\"}\n";
	const std::vector<SourceFacts> facts = ParseJournalFacts(kListing, kernels, "");
	ASSERT_EQ(facts.size(), 2u);
	EXPECT_EQ(facts[0].kernel, "6.1.0-18-amd64");
	EXPECT_EQ(facts[1].kernel, "") << "a message that only says it is the kernel's";
	// The listing says which boots exist, so without a readable one the kernel messages have no
	// boot to go to.
	EXPECT_TRUE(ParseJournalFacts("not a listing", kernels, "").empty());
}

TEST(ImportedFacts, EachSourceBootGoesToTheImportedBootThatHoldsItsStart)
{
	// The boots span 1000 to 5000, 6000 to 9000 and 10000 to 12000. Starts 1020 and 1000 both fall
	// in the first, so the id of one and the kernel of the other share a line under 1000, the
	// imported start. The sleep ending at 5100 is dropped, and 9500 falls in the gap after 9000.
	const BootList boots = {{1000, 5000, true, BootSource::Both},
		{6000, 9000, false, BootSource::Wtmp}, {10000, 12000, true, BootSource::Journal}};
	const std::vector<SourceFacts> facts = {
		{1020, "id-1", "", {{2000, 2600}, {4000, 5100}}}, // the journal, 20 s later than wtmp
		{1000, "", "6.1.0-18-amd64", {}},                 // wtmp's reboot record
		{6000, "", "6.1.0-20-amd64", {}}, {9500, "", "7.0", {}}, // between boots: none of them
	};
	EXPECT_EQ(ImportedFactsLines(boots, facts),
		boot_facts_line(1000, "id-1", "6.1.0-18-amd64") + sleep_facts_line(1000, {2000, 2600})
			+ boot_facts_line(6000, "", "6.1.0-20-amd64"))
		<< "a sleep past the boot's end is no part of it; a boot no source knows gets no line";
}

} // namespace
