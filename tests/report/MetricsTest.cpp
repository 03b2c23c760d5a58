// The totals behind --metrics and their exposition text.
#include <gtest/gtest.h>
#include <memory>

#include "FixedTime.h"
#include "Metrics.h"
#include "TempDir.h"
#include "myLogfile.h"

namespace {

// Each test writes its records to a log file of its own, loads them, and hands the log to TotalsOf
// together with a shutdown chart, under a clock set by the test.
class Totals : public testing::Test {
protected:
	void TearDown() override { test_clock::Release(); }

	// The returned reference points into the fixture's log and is valid until the next Load or the
	// end of the test.
	const myLogfile& Load(const std::vector<RecordSpec>& records)
	{
		WriteBytes(env.LogPath(), LogBytes(records));
		log = std::make_unique<myLogfile>();
		log->LoadToRam();
		return *log;
	}

	// The divisor is 1, so value and quantity are the same count.
	static WindowReading ShutdownReasons(int32 crashes, int32 shutdowns)
	{
		WindowReading chart;
		chart.title = "shutdown reasons";
		chart.columns = {{"crash", crashes, 1, crashes, std::to_string(crashes)},
			{"shutdown", shutdowns, 1, shutdowns, std::to_string(shutdowns)}};
		return chart;
	}

	IsolatedEnvironment env;
	std::unique_ptr<myLogfile> log;
};

const int32 kT = 946684800;  // 2000-01-01 00:00:00 UTC

// Four starts are four boots, even though the second run ends 50 s before it began and adds no
// time. The last start, at kT + 9000, has no end and is measured up to the fixed present, kT +
// 10000.
TEST_F(Totals, CountBootsAndSumRunTimeWithTheRunningEntryUpToNow)
{
	test_clock::ScopedPresent present(kT + 10000);
	const myLogfile& log = Load({{kT, 0}, {kT + 100, 1}, {kT + 200, 0}, {kT + 150, 2},
		{kT + 1000, 0}, {kT + 1030, 2}, {kT + 9000, 0}});
	LogTotals totals = TotalsOf(log, ShutdownReasons(2, 1));
	EXPECT_EQ(totals.boots, 4);
	EXPECT_EQ(totals.crashes, 2);
	EXPECT_EQ(totals.shutdowns, 1);
	// 100 + (a negative run counts nothing) + 30 + the running 1000.
	EXPECT_EQ(totals.runSeconds, 1130);
	EXPECT_EQ(totals.runningSeconds, 1000);
	EXPECT_TRUE(totals.hasFirstRecord);
	EXPECT_EQ(totals.firstRecordTime, kT);
}

// The present is 9940 s after the shutdown, and none of that time may be counted.
TEST_F(Totals, AFinishedLastEntryLeavesNothingRunning)
{
	test_clock::ScopedPresent present(kT + 10000);
	LogTotals totals = TotalsOf(Load({{kT, 0}, {kT + 60, 1}}), ShutdownReasons(0, 1));
	EXPECT_EQ(totals.boots, 1);
	EXPECT_EQ(totals.runSeconds, 60);
	EXPECT_EQ(totals.runningSeconds, 0);
}

// The log file exists here but holds no records.
TEST_F(Totals, OfAnEmptyLogAreZeroWithoutAFirstRecord)
{
	test_clock::ScopedPresent present(kT);
	LogTotals totals = TotalsOf(Load({}), ShutdownReasons(0, 0));
	EXPECT_EQ(totals.boots, 0);
	EXPECT_EQ(totals.runSeconds, 0);
	EXPECT_FALSE(totals.hasFirstRecord);
}

// The sum is 3999999998, above the signed limit of 2147483647. Both runs start at second 1, and
// overlapping runs are still each counted in full.
TEST_F(Totals, SumBeyondThirtyTwoBits)
{
	// Two runs of 68 years each: the sum needs more than 32 bits.
	test_clock::ScopedPresent present(2000000000);
	LogTotals totals = TotalsOf(Load({{1, 0}, {2000000000, 1}, {1, 0}, {2000000000, 1}}),
		ShutdownReasons(0, 2));
	EXPECT_EQ(totals.runSeconds, int64(2) * 1999999999);
}

// The run time is 2^32 + 100, so a value cut to 32 bits would be printed as 100.
TEST(MetricsReport, DeclaresEachFamilyAndLeavesTheFirstRecordOutWhenThereIsNone)
{
	LogTotals totals;
	totals.boots = 4;
	totals.crashes = 2;
	totals.shutdowns = 1;
	totals.runSeconds = 4294967396;
	totals.runningSeconds = 1000;
	std::string withFirst;
	{
		// The first record is set on a copy, so totals still has none for the second report.
		LogTotals copy = totals;
		copy.hasFirstRecord = true;
		copy.firstRecordTime = kT;
		withFirst = MetricsReport(copy);
	}
	// The leading newline ties the match to the start of a line.
	EXPECT_NE(withFirst.find("\n# TYPE uptraq_boots_total counter\nuptraq_boots_total 4\n"),
		std::string::npos) << withFirst;
	EXPECT_NE(withFirst.find("\nuptraq_run_seconds_total 4294967396\n"), std::string::npos);
	EXPECT_NE(withFirst.find("# TYPE uptraq_running_entry_seconds gauge\n"
							 "uptraq_running_entry_seconds 1000\n"),
		std::string::npos);
	EXPECT_NE(withFirst.find("\nuptraq_first_record_timestamp_seconds 946684800\n"),
		std::string::npos);

	const std::string without = MetricsReport(totals);
	EXPECT_NE(without.find("# TYPE uptraq_first_record_timestamp_seconds gauge\n"),
		std::string::npos);
	// The newline before the name and the space after it match a sample line only, not the TYPE
	// line that is still expected.
	EXPECT_EQ(without.find("\nuptraq_first_record_timestamp_seconds "), std::string::npos);
	// The exposition format requires the last line to end with a line feed.
	EXPECT_EQ(without.back(), '\n');
}

} // namespace
