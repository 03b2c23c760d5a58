// What each source says about a boot: where it starts and ends, and whether
// it shut down cleanly.
#include <gtest/gtest.h>

#include "JournalBoots.h"
#include "WtmpBoots.h"

namespace {

// Checks the two readers of boot history on input built in memory. WtmpBootsFrom takes a list of
// records and returns the finished boots. ParseJournalBoots takes two texts, a list of boots and
// the marker messages, plus the id of the running boot; it answers with its return value, a boot
// list and an error text. The wtmp tests count seconds from kT, while the journal tests spell out
// microseconds that must come back as whole seconds.
const int64 kT = 1700000000;

Boot W(int64 start, int64 end, bool clean)
{
	return {kT + start, kT + end, clean, BootSource::Wtmp};
}

// The time may be negative: R(kOther, -50) lies 50 seconds before a first reboot at 0.
WtmpRecord R(WtmpRecord::Kind kind, int64 time)
{
	return {kind, kT + time};
}

const auto kReboot = WtmpRecord::Reboot;
const auto kShutdown = WtmpRecord::Shutdown;
const auto kOther = WtmpRecord::Other;

// A boot opens at its Reboot and ends cleanly at the first Shutdown after it. If another Reboot
// comes first, it ends unclean at the last record in between: reboot 0, others 50 and 70, reboot
// 1000 give W(0, 70, false). With nothing in between it ends where it started, so reboots at 0 and
// 500 give W(0, 0, false). The boot at 500 has neither a shutdown nor a later reboot, counts as
// still running and is left out.
TEST(WtmpBoots, AShutdownEndsABootCleanlyAndTheNextRebootShowsACrash)
{
	struct Case {
		// Says what a wrong reader would do, not what is expected; SCOPED_TRACE prints it when the
		// case fails.
		const char* fault;
		// Need not be in order of time: the last case puts the boot at 1000 before the one at 0,
		// and the boots must still come back earliest first.
		std::vector<WtmpRecord> records;
		BootList boots;
	} cases[] = {
		{"a clean boot lost", {R(kReboot, 0), R(kOther, 50), R(kShutdown, 100)}, {W(0, 100, true)}},
		{"a crash stamped at the next boot rather than the last sign of life",
			{R(kReboot, 0), R(kOther, 50), R(kOther, 70), R(kReboot, 1000), R(kShutdown, 1100)},
			{W(0, 70, false), W(1000, 1100, true)}},
		{"a crash without any later record lost", {R(kReboot, 0), R(kReboot, 500)},
			{W(0, 0, false)}},
		{"records after the shutdown taken for the boot's life",
			{R(kReboot, 0), R(kShutdown, 100), R(kOther, 150), R(kReboot, 200), R(kShutdown, 300)},
			{W(0, 100, true), W(200, 300, true)}},
		{"the running boot imported",
			{R(kReboot, 0), R(kShutdown, 100), R(kReboot, 200), R(kOther, 250)}, {W(0, 100, true)}},
		{"records before the first reboot taken for a boot",
			{R(kOther, -50), R(kShutdown, -10), R(kReboot, 0), R(kShutdown, 100)},
			{W(0, 100, true)}},
		{"a rotated file read after the current one out of order",
			{R(kReboot, 1000), R(kShutdown, 1100), R(kReboot, 0), R(kShutdown, 100)},
			{W(0, 100, true), W(1000, 1100, true)}},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.fault);
		EXPECT_EQ(WtmpBootsFrom(c.records), c.boots);
	}
}

TEST(JournalBoots, ABootIsCleanOnlyWhenItsJournalShowsTheSystemsOwnShutdown)
{
	// Given four boots: one whose journal stopped as its last entry, one with
	// the shutdown message, one whose journal stopped and started again, and
	// one that just ends, plus the running boot.
	const std::string listing = R"([
		{"index":-4,"boot_id":"a1","first_entry":1700000000000000,"last_entry":1700003600500000},
		{"index":-3,"boot_id":"b2","first_entry":1700010000000000,"last_entry":1700013600000000},
		{"index":-2,"boot_id":"c3","first_entry":1700020000000000,"last_entry":1700023600000000},
		{"index":-1,"boot_id":"d4","first_entry":1700030000000000,"last_entry":1700033600000000},
		{"index":0,"boot_id":"e5","first_entry":1700040000000000,"last_entry":1700043600000000}])";
	// Both endings start with a comma and close the brace, since they complete the marker objects
	// begun below.
	const std::string journald = R"(,"_UID":"0","_PID":"312","_TRANSPORT":"driver"})";
	const std::string systemd = R"(,"_UID":"0","_PID":"1","_TRANSPORT":"journal"})";
	// One JSON object per line. The chain starts from a std::string because two plain character
	// pointers cannot be added.
	const std::string markers = std::string("")
		+ R"({"__REALTIME_TIMESTAMP":"1700003600500000","_BOOT_ID":"a1","MESSAGE_ID":")"
		+ kJournalStoppedId + "\"" + journald + "\n"
		+ R"({"__REALTIME_TIMESTAMP":"1700013590000000","_BOOT_ID":"b2","MESSAGE_ID":")"
		+ kShutdownInitiatedId + "\"" + systemd + "\n"
		+ R"({"__REALTIME_TIMESTAMP":"1700023590000000","_BOOT_ID":"c3","MESSAGE_ID":")"
		+ kJournalStoppedId + "\"" + journald + "\n";
	BootList boots;
	std::string error;
	ASSERT_TRUE(ParseJournalBoots(listing, markers, "e5", &boots, &error)) << error;
	// Times are cut to whole seconds: a1's last entry at 1700003600500000 becomes 1700003600. Its
	// stop message bears exactly that last time, so a1 is clean. The shutdown message of b2 counts
	// although entries follow it for 10 seconds, but c3's stop message 10 seconds before the last
	// entry does not, as the journal went on after it. No marker names d4, and e5 is the running
	// boot, so it is missing.
	const BootList expected = {{1700000000, 1700003600, true, BootSource::Journal},
		{1700010000, 1700013600, true, BootSource::Journal},
		{1700020000, 1700023600, false, BootSource::Journal},
		{1700030000, 1700033600, false, BootSource::Journal}};
	EXPECT_EQ(boots, expected);
}

// What makes a shutdown message the system's: the fields journald fills in.
TEST(JournalBoots, OnlyTheFieldsJournaldFillsInMakeAMessageTheSystems)
{
	const std::string listing
		= R"([{"index":-1,"boot_id":"a1","first_entry":1700000000000000,"last_entry":1700003600000000}])";
	struct Case {
		const char* name;
		const char* id;
		// The part of the marker that differs between cases. The shutdown id counts from user 0
		// with pid 1, the stop id from user 0 over the driver transport; the right id with other
		// fields leaves the boot unclean but is no parse error.
		std::string fields;
		bool clean;
	} cases[] = {
		{"systemd's shutdown message", kShutdownInitiatedId,
			R"("_UID":"0","_PID":"1","_TRANSPORT":"journal")", true},
		{"the shutdown id by a user's logger", kShutdownInitiatedId,
			R"("_UID":"1000","_PID":"4242","_TRANSPORT":"journal")", false},
		{"the shutdown id by root's logger, not init", kShutdownInitiatedId,
			R"("_UID":"0","_PID":"4242","_TRANSPORT":"syslog")", false},
		{"the shutdown id with a pid 1 claimed in a field of its own", kShutdownInitiatedId,
			R"("_UID":"1000","PID":"1","_TRANSPORT":"journal")", false},
		{"the shutdown id with no trusted fields", kShutdownInitiatedId, R"("X":"1")", false},
		{"journald's own stop", kJournalStoppedId, R"("_UID":"0","_TRANSPORT":"driver")", true},
		{"the stop id by a user", kJournalStoppedId, R"("_UID":"1000","_TRANSPORT":"journal")",
			false},
		{"the stop id by root through syslog", kJournalStoppedId,
			R"("_UID":"0","_TRANSPORT":"syslog")", false},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		// The marker's time equals the boot's last entry, so a stop message is never turned down
		// for its place and the fields alone decide.
		const std::string markers = std::string(R"({"__REALTIME_TIMESTAMP":"1700003600000000",)")
			+ R"("_BOOT_ID":"a1","MESSAGE_ID":")" + c.id + "\"," + c.fields + "}\n";
		BootList boots;
		std::string error;
		ASSERT_TRUE(ParseJournalBoots(listing, markers, "", &boots, &error)) << error;
		// Must stop the test on failure, since boots[0] is read next.
		ASSERT_EQ(boots.size(), 1u);
		EXPECT_EQ(boots[0].clean, c.clean);
	}
}

// The span of b2 runs from 1700010000 back to 1700006400. Only that boot is dropped: the parse
// still succeeds and a1 is kept, unclean because the one marker names b2.
TEST(JournalBoots, ABootWhoseLastEntryIsBeforeItsFirstIsLeftOut)
{
	// The clock of the second boot was set back an hour after its first
	// entry: its span says nothing about when it ran.
	const std::string listing = R"([
		{"index":-2,"boot_id":"a1","first_entry":1700000000000000,"last_entry":1700003600000000},
		{"index":-1,"boot_id":"b2","first_entry":1700010000000000,"last_entry":1700006400000000},
		{"index":0,"boot_id":"c3","first_entry":1700020000000000,"last_entry":1700023600000000}])";
	const std::string markers = std::string(R"({"__REALTIME_TIMESTAMP":"1700006400000000",)")
		+ R"("_BOOT_ID":"b2","MESSAGE_ID":")" + kJournalStoppedId + "\"}\n";
	BootList boots;
	std::string error;
	ASSERT_TRUE(ParseJournalBoots(listing, markers, "c3", &boots, &error)) << error;
	EXPECT_EQ(boots, (BootList{{1700000000, 1700003600, false, BootSource::Journal}}));
}

// The marker cases pair their text with "[]", a valid list without boots, so the refusal can only
// come from the marker. It follows that a marker's time is checked even when no listed boot has
// its id.
TEST(JournalBoots, OutputThatIsNotJournalctlsIsRefused)
{
	struct Case {
		const char* fault;
		std::string listing;
		std::string markers;
	} cases[] = {
		{"a listing that is no list", R"({"boot_id":"a1"})", ""},
		{"a listing cut short", R"([{"index":0,"boot_id":"a1","first_en)", ""},
		{"a boot without its id", R"([{"index":0,"first_entry":1,"last_entry":2}])", ""},
		{"a marker line that is no entry", "[]", "Journal stopped\n"},
		{"a marker with a time that is no number", "[]",
			R"({"__REALTIME_TIMESTAMP":"12a","_BOOT_ID":"a1","MESSAGE_ID":"x"})"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.fault);
		BootList boots;
		std::string error;
		EXPECT_FALSE(ParseJournalBoots(c.listing, c.markers, "", &boots, &error));
		// A refusal has to bring a reason, not just a false result.
		EXPECT_NE(error, "");
	}
}

// Having no boots is a success with an empty list, unlike the malformed output above.
TEST(JournalBoots, AJournalWithoutBootsGivesNone)
{
	BootList boots;
	std::string error;
	EXPECT_TRUE(ParseJournalBoots("", "", "", &boots, &error)) << error;
	EXPECT_TRUE(boots.empty());
}

} // namespace
