// The questions users of other uptime tools ask of the runs: the longest
// ones and where the running run stands, what the machine did at a moment,
// and the list newest first or only its last runs. Worked by hand on one
// small history.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "HostRecord.h"
#include "LogHistory.h"
#include "RunList.h"
#include "StateAt.h"
#include "TopRuns.h"

namespace {

// Checks that the ranking, the state lookup and the run list read one log history alike. The
// fixture wraps fixed records and a fixed present in a LogHistory and joins boot facts to it; the
// tests then pass that history to TopRunsOf, StateAtTime or ListedRuns and compare the results,
// for the first two also as text and JSON. Entry numbers tie the parts together: they are
// positions among the runs, with the damaged one counted. Tests that need another ending build a
// small history of their own, without facts.
constexpr int64 kT = 946684800; // 2000-01-01 00:00:00 UTC
constexpr int64 kHour = 3600;
constexpr int64 kDay = 86400;

// Entry 0: 2 h, shutdown. 1: 30 min, crash. 2: 5 h, shutdown, asleep from
// 01:00 to 03:00. 3: 10 h but damaged (its start inserted by the repair).
// 4: running for 4 h at the present.
const std::vector<LogRecord> kRecords
	= {Record(kT, LOG_START), Record(kT + 2 * kHour, LOG_SHUTDOWN), Record(kT + kDay, LOG_START),
		Record(kT + kDay + kHour / 2, LOG_CRASH), Record(kT + 2 * kDay, LOG_START),
		Record(kT + 2 * kDay + 5 * kHour, LOG_SHUTDOWN), Record(kT + 3 * kDay, LOG_START, true),
		Record(kT + 3 * kDay + 10 * kHour, LOG_SHUTDOWN), Record(kT + 4 * kDay, LOG_START)};
constexpr int64 kPresent = kT + 4 * kDay + 4 * kHour;

class RunQuestions : public testing::Test {
protected:
	void SetUp() override
	{
		// Each boot value must equal a start record's time, since it names the run the facts
		// belong to: 946684800 is entry 0, 946857600 entry 2 and 947030400 entry 4. Entries 1 and
		// 3 get no facts. The third line adds a sleep to entry 2, from 946861200 (one hour in) to
		// 946868400 (three hours in).
		for (const char* line : {R"({"boot":946684800,"boot_id":"b-0","kernel":"6.1.0-10"})",
				 R"({"boot":946857600,"boot_id":"b-2","kernel":"6.1.0-11"})",
				 R"({"boot":946857600,"asleep":946861200,"awake":946868400})",
				 R"({"boot":947030400,"boot_id":"b-4","kernel":"6.1.0-12"})"})
			ASSERT_TRUE(table.AddLine(line)) << line;
	}

	// Must stay declared before log, which takes it while it is still empty: members are built
	// before SetUp runs. The kernels and boot ids expected below therefore depend on the lines
	// added later being seen through log.
	BootFactsTable table;
	const LogHistory plain{kRecords.data(), static_cast<int32>(kRecords.size()), kPresent};
	const LogHistory log
		= plain.WithFacts(EntryFacts(table, kRecords.data(), static_cast<int32>(kRecords.size())));
};

// Keeps the order of the runs, so comparing its result checks the ranking as well as the
// selection.
std::vector<int32> EntriesOf(const std::vector<RankedRun>& runs)
{
	std::vector<int32> entries;
	for (const RankedRun& run : runs)
		entries.push_back(run.entry);
	return entries;
}

TEST_F(RunQuestions, TheLongestRunsAreRankedWithoutTheDamagedOne)
{
	const TopRuns top = TopRunsOf(log, 10);
	// The lengths are 5 h, 4 h, 2 h and 30 min. Entry 3 would lead with its 10 h if damaged runs
	// were ranked, and it is missing from the count of 4 too.
	EXPECT_EQ(EntriesOf(top.runs), (std::vector<int32>{2, 4, 0, 1}));
	EXPECT_EQ(top.ranked, 4);
	ASSERT_TRUE(top.hasRunning);
	EXPECT_EQ(top.running.rank, 2);
	// 5 h against 4 h: one second more than the hour between them.
	EXPECT_EQ(top.secondsToNextPlace, kHour + 1);
}

TEST_F(RunQuestions, TheRunningRunStandsBelowATopListThatLeavesItOut)
{
	// The limit of 1 shortens only the list: the rank and the "of 4" still come from all ranked
	// runs, and the running one gets an arrow row below the cut.
	EXPECT_EQ(TopRunsText(log, TopRunsOf(log, 1)),
		"top 1 run\n"
		"  rank  start                 length  end       kernel\n"
		"     1  2000-01-03 00:00:00  5:00:00  shutdown  6.1.0-11\n"
		"  -> 2  2000-01-05 00:00:00  4:00:00  running   6.1.0-12\n"
		"  running run: rank 2 of 4, 1:00:01 to pass rank 1\n");
	const nlohmann::ordered_json json = TopRunsJson(log, TopRunsOf(log, 1));
	ASSERT_EQ(json["runs"].size(), 1u);
	EXPECT_EQ(json["runs"][0]["duration_seconds"], 5 * kHour);
	EXPECT_EQ(json["runs"][0]["kernel"], "6.1.0-11");
	EXPECT_EQ(json["running"]["rank"], 2);
	EXPECT_EQ(json["running"]["seconds_to_next_place"], kHour + 1);
}

TEST(TopRuns, ARunTakesAPlaceOnlyByLastingLonger)
{
	struct Case {
		const char* name;
		std::vector<LogRecord> records;
		int64 present;
		bool hasRunning;
		int32 rank;
		int64 toNext;
		const char* runningLine;
	} cases[] = {
		{"a tie with the holder ranks below it",
			{Record(kT, LOG_START), Record(kT + kHour, LOG_SHUTDOWN), Record(kT + kDay, LOG_START)},
			kT + kDay + kHour, true, 2, 1, "  running run: rank 2 of 2, 0:00:01 to pass rank 1\n"},
		{"the longest run is first",
			{Record(kT, LOG_START), Record(kT + kHour, LOG_SHUTDOWN), Record(kT + kDay, LOG_START)},
			kT + kDay + 2 * kHour, true, 1, 0, "  running run: rank 1 of 2, the longest\n"},
		{"no run running", {Record(kT, LOG_START), Record(kT + kHour, LOG_CRASH)}, kT + kDay, false,
			0, 0, ""},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		const LogHistory log(c.records.data(), static_cast<int32>(c.records.size()), c.present);
		const TopRuns top = TopRunsOf(log, 5);
		EXPECT_EQ(top.hasRunning, c.hasRunning);
		EXPECT_EQ(top.running.rank, c.rank);
		EXPECT_EQ(top.secondsToNextPlace, c.toNext);
		const std::string text = TopRunsText(log, top);
		// Cuts the text from the running line to its end, so nothing may follow that line. Without
		// one, substr starts at size() and gives the empty string the last case expects; starting
		// at npos would throw.
		EXPECT_EQ(text.substr(text.find("  running run") == std::string::npos
						  ? text.size()
						  : text.find("  running run")),
			c.runningLine);
		// Without facts there is no kernel column.
		EXPECT_EQ(text.find("kernel"), std::string::npos);
	}
}

TEST_F(RunQuestions, TheStateAtAMomentNamesItsRunAndItsBounds)
{
	struct Case {
		const char* name;
		int64 time;
		MachineState state;
		int32 entry;
		int64 since;
		int64 until; // -1: to the present
		const char* reason;
	} cases[] = {
		{"before the first record", kT - 1, MachineState::Unknown, -1, 0, 0,
			"before the log's first record"},
		{"the first run's first second", kT, MachineState::Running, 0, kT, kT + 2 * kHour, ""},
		{"the second its run ended", kT + 2 * kHour, MachineState::Off, -1, kT + 2 * kHour,
			kT + kDay, ""},
		{"after a crash", kT + kDay + kHour, MachineState::Off, -1, kT + kDay + kHour / 2,
			kT + 2 * kDay, ""},
		{"inside a sleep", kT + 2 * kDay + 2 * kHour, MachineState::Asleep, 2,
			kT + 2 * kDay + kHour, kT + 2 * kDay + 3 * kHour, ""},
		{"the second it fell asleep", kT + 2 * kDay + kHour, MachineState::Asleep, 2,
			kT + 2 * kDay + kHour, kT + 2 * kDay + 3 * kHour, ""},
		{"the second it woke up", kT + 2 * kDay + 3 * kHour, MachineState::Running, 2,
			kT + 2 * kDay, kT + 2 * kDay + 5 * kHour, ""},
		{"between a run and a damaged one", kT + 2 * kDay + 6 * kHour, MachineState::Unknown, -1, 0,
			0, "beside a damaged entry"},
		{"within the damaged run", kT + 3 * kDay + kHour, MachineState::Unknown, -1, 0, 0,
			"within a damaged entry"},
		{"within the running run", kT + 4 * kDay + kHour, MachineState::Running, 4, kT + 4 * kDay,
			-1, ""},
		{"the present", kPresent, MachineState::Unknown, -1, 0, 0, "not before the log's present"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		const StateAt at = StateAtTime(log, c.time);
		// Comparing names instead of enum values makes a failure readable, and the std::string
		// makes it compare characters, not pointers.
		EXPECT_EQ(MachineStateName(at.state), std::string(MachineStateName(c.state)));
		EXPECT_EQ(at.entry, c.entry);
		EXPECT_EQ(std::string(at.reason), c.reason);
		if (c.state == MachineState::Unknown)
			continue;
		EXPECT_EQ(at.since, c.since);
		EXPECT_EQ(at.hasUntil, c.until >= 0);
		if (c.until >= 0) {
			EXPECT_EQ(at.until, c.until);
		}
	}
}

TEST(StateAt, AfterTheLastRunTheMachineIsOffUpToThePresent)
{
	const std::vector<LogRecord> records
		= {Record(kT, LOG_START), Record(kT + kHour, LOG_SHUTDOWN)};
	const LogHistory log(records.data(), 2, kT + kDay);
	const StateAt at = StateAtTime(log, kT + 2 * kHour);
	EXPECT_EQ(at.state, MachineState::Off);
	EXPECT_EQ(at.since, kT + kHour);
	// No later start record closes this stretch, so it has no end: the text says "to the present"
	// and the JSON gives null.
	EXPECT_FALSE(at.hasUntil);
	EXPECT_EQ(StateAtText(log, at),
		"at 2000-01-01 02:00:00\n  state       off, 2000-01-01 01:00:00 to the present\n");
	EXPECT_EQ(StateAtJson(log, at)["until"], nullptr);
}

TEST_F(RunQuestions, AMomentInsideASleepShowsTheSleepAndTheBoot)
{
	const StateAt at = StateAtTime(log, kT + 2 * kDay + 2 * kHour);
	EXPECT_EQ(StateAtText(log, at),
		"at 2000-01-03 02:00:00\n"
		"  state       asleep, 2000-01-03 01:00:00 to 2000-01-03 03:00:00\n"
		"  run         2000-01-03 00:00:00 to 2000-01-03 05:00:00 (5:00:00), shutdown\n"
		"  kernel      6.1.0-11\n"
		"  boot id     b-2\n");
	const nlohmann::ordered_json json = StateAtJson(log, at);
	EXPECT_EQ(json["state"], "asleep");
	EXPECT_EQ(json["since"], "2000-01-03T01:00:00+00:00");
	EXPECT_EQ(json["until"], "2000-01-03T03:00:00+00:00");
	EXPECT_EQ(json["run"]["boot_id"], "b-2");
	EXPECT_EQ(json["run"]["duration_seconds"], 5 * kHour);

	// The moment is one hour into the run, yet the length shown is 4:00:00, because it is measured
	// up to the log's present.
	const StateAt running = StateAtTime(log, kT + 4 * kDay + kHour);
	EXPECT_NE(StateAtText(log, running)
				  .find("  run         2000-01-05 00:00:00 to the present (4:00:00), running\n"),
		std::string::npos);
	EXPECT_EQ(StateAtJson(log, running)["run"]["end"], nullptr);
}

TEST_F(RunQuestions, TheListIsOldestFirstNewestFirstOrItsLastRuns)
{
	struct Case {
		const char* name;
		bool newest;
		int32 last;
		std::vector<int32> entries;
	} cases[] = {
		{"all, oldest first", false, 0, {0, 1, 2, 3, 4}},
		{"all, newest first", true, 0, {4, 3, 2, 1, 0}},
		{"the last two", false, 2, {3, 4}},
		{"the last two, newest first", true, 2, {4, 3}},
		{"more than there are", false, 99, {0, 1, 2, 3, 4}},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		const ListedEntries listed = ListedRuns(log, c.newest, c.last).entries;
		EXPECT_EQ(std::vector<int32>(listed.begin(), listed.end()), c.entries);
		EXPECT_EQ(listed.size(), static_cast<int32>(c.entries.size()));
	}
}

} // namespace
