// What a column is in words, and how a run ended, on a small log worked out
// by hand: the texts the viewer's tooltips and the report's page show.
#include <gtest/gtest.h>

#include "ChartModel.h"
#include "ColumnTips.h"
#include "FigureText.h"
#include "HostRecord.h"
#include "LogHistory.h"
#include "LogLines.h"

namespace {

constexpr int32 kT = 946684800; // 2000-01-01 00:00:00 UTC, a Saturday

// A shutdown after 1 h, a crash after 10 min, a shutdown after 1:30, then a
// run going for 12 h at the present.
const std::vector<LogRecord> kSample = {Record(kT + 3600, 0), Record(kT + 7200, 1),
	Record(kT + 86400, 0), Record(kT + 86400 + 600, 2), Record(kT + 3 * 86400, 0),
	Record(kT + 3 * 86400 + 5400, 1), Record(kT + 9 * 86400, 0)};

class ColumnTips : public testing::Test {
protected:
	void SetUp() override
	{
		setenv("TZ", "UTC", 1);
		LocalTime::ZoneChanged();
	}

	std::string TipOf(int32 kind, size_t column) const
	{
		return ColumnToolTip(ReadSlot(SlotOfKind(kind), log), column);
	}

	const LogHistory log{kSample.data(), static_cast<int32>(kSample.size()),
		kT + 9 * 86400 + 43200};
};

TEST_F(ColumnTips, SayEachChartsColumnInFullWithItsUnits)
{
	struct Case {
		int32 kind;
		size_t column;
		const char* text;
	} cases[] = {
		{KIND_SHUTDOWN_REASONS, 0, "crash: 1 run, 33 % of all"},
		{KIND_SHUTDOWN_REASONS, 1, "shutdown: 2 runs, 67 % of all"},
		{KIND_AVERAGE_RUNTIME, 5, "1 to 2 hours: 2 runs, 50 % of all"},
		{KIND_AVERAGE_RUNTIME, 8, "12 hours to 1 day: 1 run, 25 % of all"},
		{KIND_AVERAGE_RUNTIME, 0, "under 1 minute: 0 runs, 0 % of all"},
		{KIND_HOURS_WEEK, 0, "Sunday: 5 min per day on average, 2 Sundays"},
		{KIND_HOURS_WEEK, 6, "Saturday: 30 min per day on average, 2 Saturdays"},
		{KIND_HOURS_YEAR, 0, "January: 1 h 28 min per day on average, 10 days of January"},
		{KIND_MINUTES_DAY, 0, "00:00 to 01:00: 13 min per day on average, 10 days"},
		{KIND_MINUTES_DAY, 23, "23:00 to 00:00: 0 s per day on average, 10 days"},
		{KIND_ENDLESS_DAY, 0, "Saturday 01.01.2000: 1 h run"},
		{KIND_ENDLESS_DAY, 9, "Monday 10.01.2000: 12 h run"},
		{KIND_ENDLESS_MONTH, 0, "01.01.2000 to 31.01.2000: 14 h 40 min run"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.text);
		EXPECT_EQ(TipOf(c.kind, c.column), c.text);
	}
	EXPECT_EQ(TipOf(KIND_SHUTDOWN_REASONS, 2), "");
}

TEST_F(ColumnTips, AWeekColumnNamesItsFirstAndLastDay)
{
	const WindowReading weeks = ReadSlot(SlotOfKind(KIND_ENDLESS_WEEK), log);
	ASSERT_FALSE(weeks.columns.empty());
	// The weeks start on Sunday: the first ends with 1 January 2000, the
	// second holds the crashed run and the run of the 4th.
	EXPECT_EQ(ColumnToolTip(weeks, 0), "26.12.1999 to 01.01.2000: 1 h run");
	EXPECT_EQ(ColumnToolTip(weeks, 1), "02.01.2000 to 08.01.2000: 1 h 40 min run");
}

TEST(SpokenDuration, SaysHoursAndMinutesOrMinutesAndSeconds)
{
	EXPECT_EQ(SpokenDuration(7 * 3600 + 28 * 60 + 59), "7 h 28 min");
	EXPECT_EQ(SpokenDuration(172 * 3600), "172 h");
	EXPECT_EQ(SpokenDuration(23 * 60 + 10), "23 min 10 s");
	EXPECT_EQ(SpokenDuration(60), "1 min");
	EXPECT_EQ(SpokenDuration(5), "5 s");
	EXPECT_EQ(SpokenDuration(-5), "0 s");
}

// With boot facts the line's tooltip also names the kernel and the boot id,
// and the command that shows the boot's journal ("why did it crash?").
TEST_F(ColumnTips, ALogLineNamesItsKernelAndTheJournalOfItsBoot)
{
	BootFactsTable table;
	ASSERT_TRUE(table.AddLine(R"({"boot":946688400,"boot_id":"4c1f-9a","kernel":"6.1.0-18"})"));
	ASSERT_TRUE(table.AddLine(R"({"boot":946771200,"boot_id":"","kernel":"6.1\u0007"})"));
	const LogHistory withFacts
		= log.WithFacts(EntryFacts(table, kSample.data(), static_cast<int32>(kSample.size())));
	EXPECT_EQ(RunToolTip(withFacts, 0),
		"shut down at 02:00:00\nkernel 6.1.0-18\n"
		"boot id 4c1f-9a; its journal: journalctl -b 4c1f-9a");
	EXPECT_EQ(RunToolTip(withFacts, 1),
		"ended in a crash; last sign of life 00:10:00\nkernel 6.1?");
	EXPECT_EQ(RunToolTip(withFacts, 2), RunEndText(withFacts, 2)) << "no facts of that boot";
	EXPECT_EQ(RunToolTip(log, 0), "shut down at 02:00:00");
}

TEST_F(ColumnTips, ALogLineSaysHowItsRunEnded)
{
	EXPECT_EQ(RunEndText(log, 0), "shut down at 02:00:00");
	EXPECT_EQ(RunEndText(log, 1), "ended in a crash; last sign of life 00:10:00");
	EXPECT_EQ(RunEndText(log, 3), "running");
	EXPECT_EQ(RunEndText(log, 4), "");
}

} // namespace
