// The summary's figures of sleep: each second asleep counted once, within
// the span and within the runs that count, and awake + asleep = uptime.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "HostRecord.h"
#include "LogHistory.h"
#include "LogRepair.h"
#include "UptimeSummary.h"

namespace {

// Checks how sleep splits uptime into asleep and awake seconds. Each row pairs raw log records
// with JSON lines of sleep; the test loads the lines into a table, attaches them to the history
// and summarizes it over the row's span. It then summarizes the same records without the facts, to
// show that sleep changes none of the other figures.
const int64 t0 = 946684800; // 2000-01-01 00:00:00 UTC

// The boot value ties the line to an entry: it is the time of that entry's start record. All three
// values are absolute times, not durations.
std::string Sleep(int64 boot, int64 asleep, int64 awake)
{
	return "{\"boot\":" + std::to_string(boot) + ",\"asleep\":" + std::to_string(asleep)
		+ ",\"awake\":" + std::to_string(awake) + "}";
}

struct Figures {
	int64 asleep, awake, averageAwakeRun;
};

struct FactsCase {
	const char* name;
	std::vector<LogRecord> records;
	std::vector<std::string> facts;
	int64 now, spanStart, spanEnd;
	Figures expected;
};

// In the row whose span cuts a sleep, the run is awake 2400 seconds, not 3000, because the run too
// is clipped to the span's 2700 seconds before the 300 asleep are taken off. In the overlapping
// row the runs cover 5400 seconds together; the sleep from 2000 to 2600 falls under the first run
// and only the 100 seconds from 4000 count, yet the second run's own awake time loses all 700.
const FactsCase kCases[] = {
	{"two runs, each asleep for a while",
		{Record(t0, 0), Record(t0 + 3600, 1), Record(t0 + 7200, 0)},
		{Sleep(t0, t0 + 600, t0 + 1200), Sleep(t0 + 7200, t0 + 7300, t0 + 7400)}, t0 + 10800, t0,
		t0 + 10800, {700, 7200 - 700, (7200 - 700) / 2}},
	{"a span that cuts a sleep counts its part inside", {Record(t0, 0), Record(t0 + 3600, 1)},
		{Sleep(t0, t0 + 600, t0 + 1200)}, t0 + 7200, t0 + 900, t0 + 3600, {300, 2700 - 300, 2400}},
	{"a sleep past the run's end counts only within the run", {Record(t0, 0), Record(t0 + 3600, 2)},
		{Sleep(t0, t0 + 3000, t0 + 5000)}, t0 + 7200, t0, t0 + 7200, {600, 3000, 3000}},
	{"a damaged entry's sleep counts nowhere",
		{Record(t0, 0), Record(t0 + 3600, 1), Record(t0 + 4000, 0, true), Record(t0 + 4000, 1)},
		{Sleep(t0 + 4000, t0 + 4000, t0 + 4500)}, t0 + 7200, t0, t0 + 7200, {0, 3600, 3600}},
	// The moment belongs to the run that covers it first, which was awake;
	// the runs' own awake time is each run's.
	{"overlapping entries count a moment by the first run covering it",
		{Record(t0, 0), Record(t0 + 3600, 1), Record(t0 + 1800, 0), Record(t0 + 5400, 1)},
		{Sleep(t0 + 1800, t0 + 2000, t0 + 2600), Sleep(t0 + 1800, t0 + 4000, t0 + 4100)}, t0 + 7200,
		t0, t0 + 7200, {100, 5400 - 100, (3600 + 3600 - 700) / 2}},
};

class SummaryFacts : public testing::TestWithParam<FactsCase> {};

TEST_P(SummaryFacts, CountEachSecondAsleepOnceWithinTheSpan)
{
	const FactsCase& c = GetParam();
	BootFactsTable table;
	for (const std::string& line : c.facts)
		ASSERT_TRUE(table.AddLine(line)) << line;
	const int32 count = static_cast<int32>(c.records.size());
	// History and facts are built from the same records and count, so that both see the same
	// entries; the table must be filled before this.
	const LogHistory log = LogHistory(c.records.data(), count, c.now)
							   .WithFacts(EntryFacts(table, c.records.data(), count));
	const UptimeSummary summary = SummarizeLog(log, c.spanStart, c.spanEnd);
	EXPECT_TRUE(summary.hasFacts);
	EXPECT_EQ(summary.asleepSeconds, c.expected.asleep);
	EXPECT_EQ(summary.awakeSeconds, c.expected.awake);
	EXPECT_EQ(summary.averageAwakeRunSeconds, c.expected.averageAwakeRun);
	EXPECT_EQ(summary.asleepSeconds + summary.awakeSeconds, summary.uptimeSeconds);
	EXPECT_NEAR(summary.asleepPercent + summary.awakePercent, summary.uptimePercent, 1e-9);

	// Without the facts the other figures are the same.
	UptimeSummary without
		= SummarizeLog(LogHistory(c.records.data(), count, c.now), c.spanStart, c.spanEnd);
	EXPECT_FALSE(without.hasFacts);
	EXPECT_EQ(without.asleepSeconds, 0);
	EXPECT_EQ(without.uptimeSeconds, summary.uptimeSeconds);
	EXPECT_EQ(without.averageRunSeconds, summary.averageRunSeconds);
	// With no facts, all uptime counts as awake.
	EXPECT_EQ(without.awakeSeconds, without.uptimeSeconds);
}

INSTANTIATE_TEST_SUITE_P(Logs, SummaryFacts, testing::ValuesIn(kCases),
	[](const testing::TestParamInfo<FactsCase>& info) {
		std::string name;
		// GoogleTest accepts only letters, digits and underscores in a parameter's name, so
		// "entry's sleep" becomes "entry_s_sleep". The cast is needed because isalnum is undefined
		// for a negative char.
		for (const char* c = info.param.name; *c != '\0'; c++)
			name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
		return name;
	});

} // namespace
