// The summary of a whole log: each row is a small log, the present and the
// figures it must give; damaged logs must never give a negative downtime, a
// percent over 100 or a division by zero.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "FixedTime.h"
#include "LogHistory.h"
#include "TempDir.h"
#include "UptimeSummary.h"
#include "myLogfile.h"

namespace {

// Writes small logs to a file in an isolated environment, loads them through myLogfile and checks
// what SummarizeLog makes of them. Table rows go through the fixture's Summarize, which summarizes
// the whole log up to a fixed present; the last test passes a span of its own to the same history.
// Besides each row's figures, the table test checks relations that must hold for every log, such
// as uptime plus downtime filling the span.
const int32 kDay = 86400;
// 2000-01-01 00:00:00 UTC.
const int32 t0 = 946684800;

struct Expected {
	// The rows fill these fields by position, so a field added or moved here shifts the meaning of
	// every row.
	int64 boots, shutdowns, crashes;
	int64 uptime, downtime;
	int64 averageRun, longestRun, shortestRun;
	int64 downtimes, averageDowntime, longestDowntime;
	bool running;
	int64 runningSeconds;
	int64 lastCrash;
};

struct SummaryCase {
	// Becomes part of the test's name as it stands, so it must be unique and hold only letters,
	// digits and underscores; fault is the readable text shown on a failure.
	const char* name;
	const char* fault;
	std::vector<RecordSpec> records;
	int32 present;
	Expected expected;
};

class Summary : public testing::TestWithParam<SummaryCase> {
protected:
	// Runs after a failed test too, so a fixed present does not carry over into the next one.
	void TearDown() override { test_clock::Release(); }

	// The file must be written before LoadToRam reads it. The same present goes to the test clock
	// and to the history, so the two cannot disagree.
	UptimeSummary Summarize(const std::vector<RecordSpec>& records, int32 present)
	{
		test_clock::SetPresent(present);
		WriteBytes(env.LogPath(), LogBytes(records));
		log.LoadToRam();
		return SummarizeLog(LogHistory::Of(log, present));
	}

	// Declared before log, so it is built first and destroyed last.
	IsolatedEnvironment env;
	myLogfile log;
};

// Runs: [t0, t0+2h] shut down, [t0+1d, t0+1d+1h] crashed, then one running
// since t0+2d; the present at t0+2d+30min.
const std::vector<RecordSpec> kThreeRuns = {{t0, LOG_START}, {t0 + 7200, LOG_SHUTDOWN},
	{t0 + kDay, LOG_START}, {t0 + kDay + 3600, LOG_CRASH}, {t0 + 2 * kDay, LOG_START}};

// In TwoRunsAndARunningOne the uptime is 12600 seconds over three runs, hence the average of 4200;
// the shortest run is 3600, not 1800, because a run still going is left out of that figure.
// MachineOffNow has 400 seconds of downtime but 0 downtimes, since a stretch counts as one only
// when a later start closes it. In EndBeforeStart the crash at t0 - 500 is taken as t0: its run
// lasts 0 seconds, the average is 50, and the downtime before the next start is 100, not 600.
const SummaryCase kCases[] = {
	{"EmptyLog", "an empty log divides by nothing", {}, t0,
		{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, false, 0, 0}},
	{"TwoRunsAndARunningOne", "two runs and a running one: every figure", kThreeRuns,
		t0 + 2 * kDay + 1800,
		{3, 1, 1, 7200 + 3600 + 1800, 2 * kDay + 1800 - 12600, 4200, 7200, 3600, 2,
			(kDay - 7200 + kDay - 3600) / 2, kDay - 3600, true, 1800, t0 + kDay + 3600}},
	{"MachineOffNow", "a machine that is off now: the stretch since the last end is downtime",
		{{t0, LOG_START}, {t0 + 600, LOG_SHUTDOWN}}, t0 + 1000,
		{1, 1, 0, 600, 400, 600, 600, 600, 0, 0, 0, false, 0, 0}},
	{"EndBeforeStart", "an end before its start runs 0 seconds, never negative",
		{{t0, LOG_START}, {t0 - 500, LOG_CRASH}, {t0 + 100, LOG_START}, {t0 + 200, LOG_SHUTDOWN}},
		t0 + 300, {2, 1, 1, 100, 200, 50, 100, 0, 1, 100, 100, false, 0, t0}},
	{"OverlappingEntries", "overlapping entries count each moment once, under 100 percent",
		{{t0, LOG_START}, {t0 + 1000, LOG_SHUTDOWN}, {t0 + 500, LOG_START},
			{t0 + 800, LOG_SHUTDOWN}},
		t0 + 1000, {2, 2, 0, 1000, 0, 650, 1000, 300, 0, 0, 0, false, 0, 0}},
	{"LogBeginsWithAnEnd",
		"a log beginning with an end record pairs by position, its first entry damaged",
		{{t0, LOG_SHUTDOWN}, {t0 + 100, LOG_START}, {t0 + 200, LOG_START}}, t0 + 300,
		{1, 0, 0, 100, 200, 100, 100, 0, 0, 0, 0, true, 100, 0}},
	{"EndKindOutOfRange", "an end kind out of range makes its entry damaged, counted in no figure",
		{{t0, LOG_START}, {t0 + 100, static_cast<int8>(-1)}, {t0 + 200, LOG_START}, {t0 + 300, 7}},
		t0 + 400, {0, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, false, 0, 0}},
	{"PresentBeforeFirstRecord",
		"a present before the first record: an empty span, its boot future", {{t0, LOG_START}},
		t0 - 10, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, false, 0, 0}},
};

TEST_P(Summary, GivesTheFiguresOfItsLog)
{
	const SummaryCase& c = GetParam();
	const UptimeSummary s = Summarize(c.records, c.present);
	const Expected& e = c.expected;
	SCOPED_TRACE(c.fault);
	EXPECT_EQ(s.boots, e.boots);
	EXPECT_EQ(s.shutdowns, e.shutdowns);
	EXPECT_EQ(s.crashes, e.crashes);
	EXPECT_EQ(s.lastCrash, e.lastCrash);
	EXPECT_EQ(s.uptimeSeconds, e.uptime);
	EXPECT_EQ(s.downtimeSeconds, e.downtime);
	EXPECT_EQ(s.averageRunSeconds, e.averageRun);
	EXPECT_EQ(s.longestRunSeconds, e.longestRun);
	EXPECT_EQ(s.shortestRunSeconds, e.shortestRun);
	EXPECT_EQ(s.downtimes, e.downtimes);
	EXPECT_EQ(s.averageDowntimeSeconds, e.averageDowntime);
	EXPECT_EQ(s.longestDowntimeSeconds, e.longestDowntime);
	EXPECT_EQ(s.running, e.running);
	EXPECT_EQ(s.runningSeconds, e.runningSeconds);

	EXPECT_EQ(s.uptimeSeconds + s.downtimeSeconds, s.spanSeconds);
	EXPECT_GE(s.downtimeSeconds, 0);
	EXPECT_GE(s.uptimePercent, 0);
	EXPECT_LE(s.uptimePercent, 100);
	// An empty span gives 0 for both percents instead of dividing by its length.
	EXPECT_NEAR(s.uptimePercent + s.downtimePercent, s.spanSeconds > 0 ? 100 : 0, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Logs, Summary, testing::ValuesIn(kCases),
	[](const testing::TestParamInfo<SummaryCase>& info) { return std::string(info.param.name); });

// Boots stamped after the present are told apart and count in no other
// figure, as in every chart.
TEST_F(Summary, BootsInTheFutureAreFlaggedAndCountedInNoFigure)
{
	// The present falls 400 seconds after the shutdown, so the span ends there, at 1000 seconds.
	// The crash belongs to a future boot and is left out with it.
	const UptimeSummary s
		= Summarize({{t0, LOG_START}, {t0 + 600, LOG_SHUTDOWN}, {t0 + kDay, LOG_START},
						{t0 + kDay + 60, LOG_CRASH}, {t0 + 2 * kDay, LOG_START}},
			t0 + 1000);
	EXPECT_EQ(s.boots, 1);
	EXPECT_EQ(s.futureBoots, 2);
	EXPECT_EQ(s.shutdowns, 1);
	EXPECT_EQ(s.crashes, 0);
	EXPECT_EQ(s.uptimeSeconds, 600);
	EXPECT_EQ(s.spanSeconds, 1000);
	EXPECT_FALSE(s.running) << "the running entry lies in the future";
}

TEST_F(Summary, ASpanCountsOnlyWhatLiesInsideIt)
{
	test_clock::SetPresent(t0 + 2 * kDay + 1800);
	WriteBytes(env.LogPath(), LogBytes(kThreeRuns));
	log.LoadToRam();
	// From one hour into the first run to half an hour into the second.
	const LogHistory history = LogHistory::Of(log, t0 + 2 * kDay + 1800);
	// The span runs from t0 + 3600 to t0 + 88200, which is 84600 seconds. It holds the last 3600
	// seconds of the first run, the 79200 seconds off and the first 1800 of the second run. A boot
	// counts by its start and an end by its own time, so the first run adds a shutdown but no
	// boot.
	const UptimeSummary s = SummarizeLog(history, t0 + 3600, t0 + kDay + 1800);
	EXPECT_EQ(s.spanSeconds, kDay - 1800);
	// Stays the first record of the whole log, even though it lies before the span.
	EXPECT_EQ(s.firstRecord, t0);
	EXPECT_EQ(s.boots, 1) << "the first run started before the span";
	EXPECT_EQ(s.shutdowns, 1);
	EXPECT_EQ(s.crashes, 0) << "the crash lies after the span";
	EXPECT_EQ(s.uptimeSeconds, 3600 + 1800);
	EXPECT_EQ(s.downtimes, 1);
	EXPECT_EQ(s.longestDowntimeSeconds, kDay - 7200);
	// The log's last entry is still running, but it starts after the span ends.
	EXPECT_FALSE(s.running);

	// A span that ends before it starts is taken as empty, not as a negative length.
	const UptimeSummary inverted = SummarizeLog(history, t0 + kDay, t0);
	EXPECT_EQ(inverted.spanSeconds, 0);
	EXPECT_EQ(inverted.uptimePercent, 0);
	EXPECT_EQ(inverted.boots, 0);
}

} // namespace
