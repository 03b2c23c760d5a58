// The figures published for Prometheus and their exposition text. The
// fixture log gives every figure a value of its own, so that a figure taken
// from the wrong field of the summary shows.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>

#include "FixedTime.h"
#include "Metrics.h"
#include "TempDir.h"
#include "myLogfile.h"

namespace {

const int32 kT = 946684800;  // 2000-01-01 00:00:00 UTC, a multiple of 300

class Figures : public testing::Test {
protected:
	void TearDown() override { test_clock::Release(); }

	LogMetrics Of(const std::vector<RecordSpec>& records, int64 modified)
	{
		WriteBytes(env.LogPath(), LogBytes(records));
		SetModified(modified);
		return Load();
	}

	void SetModified(int64 modified)
	{
		const timespec times[2] = {{modified, 0}, {modified, 0}};
		ASSERT_EQ(utimensat(AT_FDCWD, env.LogPath().c_str(), times, 0), 0);
	}

	LogMetrics Load()
	{
		log = std::make_unique<myLogfile>();
		log->LoadToRam();
		return MetricsOf(*log);
	}

	IsolatedEnvironment env;
	std::unique_ptr<myLogfile> log;
};

TEST_F(Figures, EachComesFromItsOwnPartOfTheLog)
{
	test_clock::ScopedPresent present(kT + 10000);
	// A clean run of 100 s, crashed runs of 30 and 7 s, then a running one.
	const LogMetrics metrics = Of({{kT, 0}, {kT + 100, 1}, {kT + 200, 0}, {kT + 230, 2},
		{kT + 1000, 0}, {kT + 1007, 2}, {kT + 5000, 0}}, kT + 9999);
	EXPECT_EQ(metrics.boots, 4);
	EXPECT_EQ(metrics.shutdowns, 1);
	EXPECT_EQ(metrics.crashes, 2);
	EXPECT_EQ(metrics.finishedRunSeconds, 137);
	EXPECT_EQ(metrics.bootTimestamp, kT + 5000);
	EXPECT_EQ(metrics.lastCrashTimestamp, kT + 1007);
	EXPECT_EQ(metrics.firstRecordTimestamp, kT);
	EXPECT_EQ(metrics.heartbeatTimestamp, kT + 9900);
}

TEST_F(Figures, DoNotDependOnThePresentWhileTheMachineRuns)
{
	const std::vector<RecordSpec> records = {{kT, 0}, {kT + 100, 2}, {kT + 500, 0}};
	test_clock::SetPresent(kT + 600);
	const std::string earlier = MetricsText(Of(records, kT + 590));
	test_clock::SetPresent(kT + 86400);
	EXPECT_EQ(MetricsText(Load()), earlier);
}

TEST_F(Figures, OfAFinishedLastBootHaveNoBootTimestamp)
{
	test_clock::ScopedPresent present(kT + 10000);
	const LogMetrics metrics = Of({{kT, 0}, {kT + 60, 1}}, kT + 60);
	EXPECT_EQ(metrics.boots, 1);
	EXPECT_EQ(metrics.finishedRunSeconds, 60);
	EXPECT_FALSE(metrics.bootTimestamp);
	EXPECT_FALSE(metrics.lastCrashTimestamp);
}

TEST_F(Figures, OfAnEmptyLogAreZeroWithItsModificationAsTheOnlyTimestamp)
{
	test_clock::ScopedPresent present(kT + 10000);
	const LogMetrics metrics = Of({}, kT + 42);
	EXPECT_EQ(metrics.boots, 0);
	EXPECT_EQ(metrics.crashes, 0);
	EXPECT_FALSE(metrics.bootTimestamp);
	EXPECT_FALSE(metrics.firstRecordTimestamp);
	EXPECT_EQ(metrics.heartbeatTimestamp, kT);
}

TEST_F(Figures, OfALogTornWithinItsFirstRecordHaveNoFirstRecordTimestamp)
{
	// Four bytes: the time of a first start record whose kind was never
	// written.
	test_clock::ScopedPresent present(kT + 10000);
	std::vector<uint8> torn = LogBytes({{kT + 300, 0}});
	torn.resize(4);
	WriteBytes(env.LogPath(), torn);
	SetModified(kT + 42);
	const LogMetrics metrics = Load();
	EXPECT_EQ(metrics.boots, 0);
	EXPECT_FALSE(metrics.bootTimestamp);
	EXPECT_FALSE(metrics.firstRecordTimestamp);
	EXPECT_EQ(metrics.heartbeatTimestamp, kT);
	EXPECT_EQ(MetricsText(metrics).find("\nuptraq_first_record_timestamp_seconds "),
		std::string::npos);
}

TEST_F(Figures, OfAMissingLogHaveNoHeartbeat)
{
	test_clock::ScopedPresent present(kT);
	EXPECT_FALSE(Load().heartbeatTimestamp);
}

TEST_F(Figures, RoundTheHeartbeatDownToFiveMinutes)
{
	test_clock::ScopedPresent present(kT + 10000);
	WriteBytes(env.LogPath(), LogBytes({{kT, 0}}));
	const struct {
		int64 modified;
		int64 published;
	} cases[] = {
		{kT + 300, kT + 300},  // on a step: as it is
		{kT + 599, kT + 300},  // a second before the next: still the step before
		{kT + 600, kT + 600},
	};
	for (const auto& c : cases) {
		SetModified(c.modified);
		EXPECT_EQ(Load().heartbeatTimestamp, c.published) << c.modified;
	}
}

TEST_F(Figures, SumRunSecondsBeyondThirtyTwoBits)
{
	// Two runs of 68 years each: the sum needs more than 32 bits.
	test_clock::ScopedPresent present(2000000000);
	const LogMetrics metrics = Of({{1, 0}, {2000000000, 1}, {1, 0}, {2000000000, 1}}, 2000000000);
	EXPECT_EQ(metrics.finishedRunSeconds, int64(2) * 1999999999);
}

TEST(MetricsText, DeclaresEachFamilyAndGivesASampleOnlyForTheTimestampsThere)
{
	LogMetrics metrics;
	metrics.boots = 4;
	metrics.shutdowns = 1;
	metrics.crashes = 2;
	metrics.finishedRunSeconds = 4294967396;
	metrics.bootTimestamp = kT + 5000;
	const std::string text = MetricsText(metrics);

	EXPECT_EQ(text.rfind("# HELP uptraq_boots_total ", 0), 0u) << text;
	const char* samples[] = {
		"\n# TYPE uptraq_boots_total counter\nuptraq_boots_total 4\n",
		"\n# TYPE uptraq_shutdowns_total counter\nuptraq_shutdowns_total 1\n",
		"\n# TYPE uptraq_crashes_total counter\nuptraq_crashes_total 2\n",
		"\n# TYPE uptraq_finished_run_seconds_total counter\n"
		"uptraq_finished_run_seconds_total 4294967396\n",
		"\n# TYPE uptraq_boot_timestamp_seconds gauge\nuptraq_boot_timestamp_seconds 946689800\n",
		"\n# TYPE uptraq_last_crash_timestamp_seconds gauge\n",
		"\n# TYPE uptraq_first_record_timestamp_seconds gauge\n",
		"\n# TYPE uptraq_heartbeat_timestamp_seconds gauge\n",
	};
	for (const char* sample : samples)
		EXPECT_NE(text.find(sample), std::string::npos) << sample;
	for (const char* absent : {"\nuptraq_last_crash_timestamp_seconds ",
			 "\nuptraq_first_record_timestamp_seconds ", "\nuptraq_heartbeat_timestamp_seconds "})
		EXPECT_EQ(text.find(absent), std::string::npos) << absent;
	EXPECT_EQ(text.back(), '\n');
}

} // namespace
