// The figures published for Prometheus and their exposition text. The
// fixture log gives every figure a value of its own, so that a figure taken
// from the wrong field of the summary shows.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>

#include "FixedTime.h"
#include "Metrics.h"
#include "TempDir.h"
#include "myLogfile.h"

namespace {

const int32 kT = 946684800; // 2000-01-01 00:00:00 UTC, a multiple of 300

const int32 kHour = 3600;
const int32 kDay = 86400;

class Figures : public testing::Test {
protected:
	// The present is given to the computation; a running entry lasts until
	// the real clock's now, long after these, so the windows cut it there.
	LogMetrics Of(const std::vector<RecordSpec>& records, int64 modified,
		int64 present = kT + 10000)
	{
		WriteBytes(env.LogPath(), LogBytes(records));
		SetModified(modified);
		return Load(present);
	}

	void SetModified(int64 modified)
	{
		const timespec times[2] = {{modified, 0}, {modified, 0}};
		ASSERT_EQ(utimensat(AT_FDCWD, env.LogPath().c_str(), times, 0), 0);
	}

	LogMetrics Load(int64 present = kT + 10000)
	{
		log = std::make_unique<myLogfile>();
		log->LoadToRam();
		return MetricsOf(*log, present);
	}

	IsolatedEnvironment env;
	std::unique_ptr<myLogfile> log;
};

TEST_F(Figures, EachComesFromItsOwnPartOfTheLog)
{
	// A clean run of 100 s, crashed runs of 30 and 7 s, then a running one.
	const LogMetrics metrics = Of({{kT, 0}, {kT + 100, 1}, {kT + 200, 0}, {kT + 230, 2},
									  {kT + 1000, 0}, {kT + 1007, 2}, {kT + 5000, 0}},
		kT + 9999);
	EXPECT_EQ(metrics.boots, 4);
	EXPECT_EQ(metrics.shutdowns, 1);
	EXPECT_EQ(metrics.crashes, 2);
	EXPECT_EQ(metrics.finishedRunSeconds, 137);
	EXPECT_EQ(metrics.bootTimestamp, kT + 5000);
	EXPECT_EQ(metrics.lastCrashTimestamp, kT + 1007);
	EXPECT_EQ(metrics.firstRecordTimestamp, kT);
	EXPECT_EQ(metrics.heartbeatTimestamp, kT + 9900);
}

TEST_F(Figures, MoveWithThePresentInFiveMinuteSteps)
{
	const std::vector<RecordSpec> records = {{kT, 0}, {kT + 100, 2}, {kT + 500, 0}};
	const std::string earlier = MetricsText(Of(records, kT + 590, kT + 600));
	EXPECT_EQ(MetricsText(Load(kT + 899)), earlier);
	EXPECT_NE(MetricsText(Load(kT + 900)), earlier);
}

// A mended log (LogRepair.h): the entry the repair made counts in no figure,
// and the boot time is the running entry's start, not a shutdown's time.
TEST_F(Figures, LeaveOutTheDamagedEntryOfAMendedLog)
{
	test_clock::ScopedPresent present(kT + 10000);
	std::vector<uint8> bytes
		= LogBytes({{kT, 0}, {kT + 100, 1}, {kT + 200, 0}, {kT + 200, 1}, {kT + 5000, 0}});
	bytes[2 * 8 + 5] = 'R'; // the start record the repair put before a second shutdown
	WriteBytes(env.LogPath(), bytes);
	SetModified(kT + 9999);
	const LogMetrics metrics = Load();
	EXPECT_EQ(metrics.boots, 2);
	EXPECT_EQ(metrics.shutdowns, 1);
	EXPECT_EQ(metrics.crashes, 0);
	EXPECT_EQ(metrics.finishedRunSeconds, 100);
	EXPECT_EQ(metrics.bootTimestamp, kT + 5000);
}

// The repair of a misaligned log puts a marked crash record before the
// running boot: nothing pages for it.
TEST_F(Figures, TakeNoCrashTheRepairMadeForThePreviousBoot)
{
	test_clock::ScopedPresent present(kT + 10000);
	std::vector<uint8> bytes = LogBytes({{kT, 0}, {kT + 100, 2}, {kT + 5000, 0}});
	bytes[1 * 8 + 5] = 'R';
	WriteBytes(env.LogPath(), bytes);
	SetModified(kT + 9999);
	const LogMetrics metrics = Load();
	EXPECT_EQ(metrics.previousBootCrashed, false);
	EXPECT_FALSE(metrics.crashKnownTimestamp);
	EXPECT_FALSE(metrics.lastCrashTimestamp);
	EXPECT_EQ(metrics.crashes, 0);
	for (const WindowMetrics& window : metrics.windows)
		EXPECT_EQ(window.crashes, 0) << window.name;
}

TEST_F(Figures, OfAFinishedLastBootHaveNoBootTimestamp)
{
	const LogMetrics metrics = Of({{kT, 0}, {kT + 60, 1}}, kT + 60);
	EXPECT_EQ(metrics.boots, 1);
	EXPECT_EQ(metrics.finishedRunSeconds, 60);
	EXPECT_FALSE(metrics.bootTimestamp);
	EXPECT_FALSE(metrics.lastCrashTimestamp);
}

TEST_F(Figures, OfAnEmptyLogAreZeroWithItsModificationAsTheOnlyTimestamp)
{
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
	EXPECT_FALSE(Load().heartbeatTimestamp);
}

TEST_F(Figures, RoundTheHeartbeatDownToFiveMinutes)
{
	WriteBytes(env.LogPath(), LogBytes({{kT, 0}}));
	const struct {
		int64 modified;
		int64 published;
	} cases[] = {
		{kT + 300, kT + 300}, // on a step: as it is
		{kT + 599, kT + 300}, // a second before the next: still the step before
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
	const LogMetrics metrics
		= Of({{1, 0}, {2000000000, 1}, {1, 0}, {2000000000, 1}}, 2000000000, 2000000000);
	EXPECT_EQ(metrics.finishedRunSeconds, int64(2) * 1999999999);
}

// The windows' figures, "1h" "24h" "7d" "30d" in this order.
struct Windows {
	std::vector<int64> crashes, shutdowns, uptime;
};

Windows WindowsOf(const LogMetrics& metrics)
{
	Windows windows;
	for (const WindowMetrics& window : metrics.windows) {
		windows.crashes.push_back(window.crashes);
		windows.shutdowns.push_back(window.shutdowns);
		windows.uptime.push_back(window.uptimeSeconds);
	}
	return windows;
}

// The present of the window tests: 100 days after kT, on a 5-minute step.
const int32 kP = kT + 100 * 86400;

TEST_F(Figures, CountEachEndInTheWindowsByTheLogsTimes)
{
	// Ends 40 days, 10 days, 2 days and 30 minutes before the present, then a
	// boot running for 20 minutes.
	const LogMetrics metrics = Of({{kP - 41 * kDay, 0}, {kP - 40 * kDay, 2}, {kP - 11 * kDay, 0},
									  {kP - 10 * kDay, 1}, {kP - 3 * kDay, 0}, {kP - 2 * kDay, 2},
									  {kP - kHour, 0}, {kP - 1800, 2}, {kP - 1200, 0}},
		kP, kP);
	const Windows windows = WindowsOf(metrics);
	EXPECT_EQ(windows.crashes, (std::vector<int64>{1, 1, 2, 2}));
	EXPECT_EQ(windows.shutdowns, (std::vector<int64>{0, 0, 0, 1}));
	// 24 h: 30 min + 20 min; 7 d: a day more; 30 d: the 10-day-old run's day too.
	EXPECT_EQ(windows.uptime, (std::vector<int64>{3000, 3000, kDay + 3000, 2 * kDay + 3000}));
	EXPECT_EQ(metrics.crashes, 3);
	EXPECT_EQ(metrics.windows[3].uptimeRatio, (2.0 * kDay + 3000) / (30.0 * kDay));
}

TEST_F(Figures, OfImportedOldBootsStayOutOfTheWindows)
{
	// 999 crashed boots ending 119 days and more ago, then a week's clean run.
	std::vector<RecordSpec> records;
	for (int32 n = 0; n < 999; n++) {
		const int32 start = kP - 119 * kDay - (999 - n) * 2 * kHour;
		records.push_back({start, 0});
		records.push_back({start + kHour, 2});
	}
	records.push_back({kP - 7 * kDay, 0});
	const LogMetrics metrics = Of(records, kP, kP);
	EXPECT_EQ(metrics.crashes, 999);
	const Windows windows = WindowsOf(metrics);
	EXPECT_EQ(windows.crashes, (std::vector<int64>{0, 0, 0, 0}));
	EXPECT_EQ(metrics.windows[2].uptimeRatio, 1.0);
	EXPECT_EQ(metrics.windows[3].uptimeRatio, 7.0 / 30);
}

TEST_F(Figures, MeasureAYoungLogOverTheTimeItRecorded)
{
	// Recorded for 10 hours: 6 up, 4 down, nothing before.
	const LogMetrics metrics = Of({{kP - 10 * kHour, 0}, {kP - 4 * kHour, 1}}, kP - 4 * kHour, kP);
	for (size_t n = 1; n < metrics.windows.size(); n++) {
		EXPECT_EQ(metrics.windows[n].uptimeSeconds, 6 * kHour) << metrics.windows[n].name;
		EXPECT_EQ(metrics.windows[n].uptimeRatio, 0.6) << metrics.windows[n].name;
	}
	EXPECT_FALSE(Of({}, kP, kP).windows[1].uptimeRatio);
}

TEST_F(Figures, EndTheWindowsAtTheStepOrAtALaterRecord)
{
	// A crash at the last heartbeat 60 s after a step, the new boot 120 s
	// after it: the windows count both at once, before the next step.
	const std::vector<RecordSpec> records = {{kP - kDay, 0}, {kP + 60, 2}, {kP + 120, 0}};
	const LogMetrics metrics = Of(records, kP + 120, kP + 200);
	EXPECT_EQ(metrics.windows[0].crashes, 1);
	EXPECT_EQ(metrics.windows[2].uptimeSeconds, kDay + 60);
	// The running boot adds nothing until the next step, then the 180 s it
	// has run by then.
	EXPECT_EQ(Load(kP + 299).windows[2].uptimeSeconds, kDay + 60);
	EXPECT_EQ(Load(kP + 300).windows[2].uptimeSeconds, kDay + 60 + 180);
}

TEST_F(Figures, TellWhetherThePreviousBootCrashedAndWhenThatBecameKnown)
{
	const struct {
		const char* what;
		std::vector<RecordSpec> records;
		std::optional<bool> crashed;
		std::optional<int64> known;
	} cases[] = {
		{"after a crash: at the boot's start", {{kT, 0}, {kT + 100, 2}, {kT + 200, 0}}, true,
			kT + 200},
		// The recorder started long after its boot, when the crash's last
		// heartbeat lay after the boot's start.
		{"after a crash beating past the boot's start", {{kT, 0}, {kT + 300, 2}, {kT + 200, 0}},
			true, kT + 300},
		{"after a shutdown", {{kT, 0}, {kT + 100, 2}, {kT + 200, 0}, {kT + 300, 1}, {kT + 400, 0}},
			false, std::nullopt},
		{"the first boot", {{kT, 0}}, false, std::nullopt},
		{"no boot running", {{kT, 0}, {kT + 100, 2}}, std::nullopt, std::nullopt},
	};
	for (const auto& c : cases) {
		const LogMetrics metrics = Of(c.records, kT + 400);
		EXPECT_EQ(metrics.previousBootCrashed, c.crashed) << c.what;
		EXPECT_EQ(metrics.crashKnownTimestamp, c.known) << c.what;
	}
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

	EXPECT_EQ(text.rfind("# HELP uptraq_log_boots ", 0), 0u) << text;
	// The log's contents go down on a restore or a repair: no counters.
	EXPECT_EQ(text.find(" counter\n"), std::string::npos) << text;
	EXPECT_EQ(text.find("_total"), std::string::npos) << text;
	const char* samples[] = {
		"\n# TYPE uptraq_log_boots gauge\nuptraq_log_boots 4\n",
		"\n# TYPE uptraq_log_shutdowns gauge\nuptraq_log_shutdowns 1\n",
		"\n# TYPE uptraq_log_crashes gauge\nuptraq_log_crashes 2\n",
		"\n# TYPE uptraq_log_run_seconds gauge\nuptraq_log_run_seconds 4294967396\n",
		"\n# TYPE uptraq_boot_timestamp_seconds gauge\nuptraq_boot_timestamp_seconds 946689800\n",
		"\n# TYPE uptraq_last_crash_timestamp_seconds gauge\n",
		"\n# TYPE uptraq_first_record_timestamp_seconds gauge\n",
		"\n# TYPE uptraq_heartbeat_timestamp_seconds gauge\n",
	};
	for (const char* sample : samples)
		EXPECT_NE(text.find(sample), std::string::npos) << sample;
	EXPECT_NE(text.find("\nuptraq_build_info{version=\"0.6.0\"} 1\n"), std::string::npos);
	for (const char* absent : {"\nuptraq_last_crash_timestamp_seconds ",
			 "\nuptraq_first_record_timestamp_seconds ", "\nuptraq_heartbeat_timestamp_seconds "})
		EXPECT_EQ(text.find(absent), std::string::npos) << absent;
	EXPECT_EQ(text.back(), '\n');
}

TEST(MetricsText, LabelsEachWindowAndLeavesOutWhatItLacks)
{
	LogMetrics metrics;
	metrics.previousBootCrashed = true;
	metrics.crashKnownTimestamp = kT;
	WindowMetrics hour;
	hour.name = "1h";
	hour.crashes = 2;
	WindowMetrics day;
	day.name = "24h";
	day.shutdowns = 1;
	day.withUptime = true;
	day.uptimeSeconds = 43200;
	day.recordedSeconds = 86400;
	day.uptimeRatio = 0.5;
	WindowMetrics week = day;
	week.name = "7d";
	week.uptimeRatio.reset();
	metrics.windows = {hour, day, week};
	const std::string text = MetricsText(metrics);
	for (const char* sample :
		{"\nuptraq_previous_boot_crashed 1\n", "\nuptraq_crash_known_timestamp_seconds 946684800\n",
			"\nuptraq_recent_crashes{window=\"1h\"} 2\nuptraq_recent_crashes{window=\"24h\"} 0\n",
			"\nuptraq_recent_shutdowns{window=\"24h\"} 1\n",
			"\n# TYPE uptraq_recent_uptime_seconds gauge\n"
			"uptraq_recent_uptime_seconds{window=\"24h\"} 43200\n"
			"uptraq_recent_uptime_seconds{window=\"7d\"} 43200\n",
			"\nuptraq_recent_recorded_seconds{window=\"24h\"} 86400\n",
			"\n# TYPE uptraq_recent_uptime_ratio gauge\n"
			"uptraq_recent_uptime_ratio{window=\"24h\"} 0.5\n# HELP"})
		EXPECT_NE(text.find(sample), std::string::npos) << sample;
	EXPECT_EQ(text.find("uptraq_recent_uptime_seconds{window=\"1h\"}"), std::string::npos);
	// Without boot facts there is no sleep to tell of.
	EXPECT_EQ(text.find("asleep"), std::string::npos);
}

} // namespace
