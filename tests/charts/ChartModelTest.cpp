// The chart model on a small log: the numbers worked out by hand, read against
// a present given to it rather than the clock's, and the slot table it is
// made from.
#include <gtest/gtest.h>
#include <set>

#include "ChartModel.h"
#include "FixedTime.h"
#include "HostRecord.h"
#include "LogHistory.h"
#include "LogLines.h"
#include "LogRuns.h"
#include "UptimeSummary.h"

namespace {

constexpr int32 kT = 946684800; // 2000-01-01 00:00:00 UTC, a Saturday

// Three finished runs, one ended by a crash, then a running one.
const std::vector<LogRecord> kSample = {Record(kT + 3600, 0), Record(kT + 7200, 1),
	Record(kT + 86400, 0), Record(kT + 86400 + 600, 2), Record(kT + 3 * 86400, 0),
	Record(kT + 3 * 86400 + 5400, 1), Record(kT + 9 * 86400, 0)};

class ChartModel : public testing::Test {
protected:
	void SetUp() override
	{
		setenv("TZ", "UTC", 1);
		LocalTime::ZoneChanged();
		// A clock far from the log's present: the model must not read it.
		test_clock::SetPresent(test_clock::Utc("2031-05-05 05:05:05"));
	}
	void TearDown() override { test_clock::Release(); }

	const LogHistory log{kSample.data(), static_cast<int32>(kSample.size()),
		test_clock::Utc("2000-01-10 12:00:00")};
};

const ColumnReading* ColumnOf(const WindowReading& reading, const std::string& caption)
{
	for (const ColumnReading& column : reading.columns) {
		if (column.caption == caption)
			return &column;
	}
	return nullptr;
}

TEST_F(ChartModel, ReadsTheNumbersTheSampleLogGivesAtItsPresent)
{
	std::vector<WindowReading> readings;
	for (int32 slot = 0; slot < kWindowSlotCount; slot++)
		readings.push_back(ReadSlot(slot, log));
	struct Case {
		int32 slot;
		const char* caption;
		int32 value;
		int32 divisor;
		int32 quantity;
		const char* label;
	} cases[] = {
		{2, "crash", 1, 1, 1, "1"},
		{2, "shutdown", 2, 1, 2, "2"},
		// Ten days covered: hour 0 ran 600 + 3600 + 3600 seconds in all.
		{3, "00", 7800, 10, 780, "13:00"},
		{3, "01", 9000, 10, 900, "15:00"},
		{3, "12", 0, 10, 0, "0:00"},
		// Two Saturdays covered, one hour run on them.
		{0, "SA", 3600, 2, 1800, "0:30"},
		{1, "JAN", 52800, 10, 5280, "1:28"},
		{5, "<15m", 1, 1, 1, "1"},
		{5, "<2h", 2, 1, 2, "2"},
		{5, "<1d", 1, 1, 1, "1"}, // the running run, 12 hours so far
		{6, "01.01.2000", 3600, 1, 3600, "1:00"},
		{6, "10.01.2000", 43200, 1, 43200, "12:00"},
		{7, "26.12.1999", 3600, 1, 3600, "1:00"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.caption);
		const ColumnReading* column = ColumnOf(readings[c.slot], c.caption);
		ASSERT_NE(column, nullptr);
		EXPECT_EQ(column->value, c.value);
		EXPECT_EQ(column->divisor, c.divisor);
		EXPECT_EQ(column->quantity, c.quantity);
		EXPECT_EQ(column->label, c.label);
	}
	ASSERT_EQ(readings[6].columns.size(), 10u);
	EXPECT_EQ(IsoDateOfDay(readings[6].columns[9].day), "2000-01-10");
	ASSERT_EQ(readings[7].columns.size(), 3u);
	EXPECT_EQ(IsoDateOfDay(readings[7].columns[0].day), "1999-12-26");
	ASSERT_EQ(readings[9].columns.size(), 1u);
	EXPECT_EQ(readings[9].columns[0].caption, "01.2000");
	EXPECT_EQ(IsoDateOfDay(readings[9].columns[0].day), "2000-01");
	EXPECT_EQ(IsoDateOfDay(readings[3].columns[0].day), ""); // a profile's columns have no day
	EXPECT_EQ(readings[8].role, WindowRole::Summary);
	EXPECT_TRUE(readings[8].columns.empty());
	EXPECT_EQ(readings[4].role, WindowRole::List);
}

TEST_F(ChartModel, TheRunningEntryLastsUntilThePresentGiven)
{
	char line[kLogLineSize];
	ASSERT_EQ(FormatLogLine(log, 3, line), 52u);
	EXPECT_STREQ(line, "10.01.2000 00:00:00 - --.--.---- --:--:-- - 12:00:00");
	EXPECT_STREQ((FormatLogLine(log, 1, line), line),
		"02.01.2000 00:00:00 - 02.01.2000 00:10:00 - 0:10:00");
	EXPECT_EQ(FormatLogLine(log, 4, line), 0u);
	EXPECT_EQ(FormatLogLine(log, -1, line), 0u);

	const LogHistory later(kSample.data(), static_cast<int32>(kSample.size()),
		test_clock::Utc("2000-01-12 00:00:00"));
	FormatLogLine(later, 3, line);
	EXPECT_STREQ(line, "10.01.2000 00:00:00 - --.--.---- --:--:-- - 48:00:00");
	EXPECT_EQ(RunOf(later, 3).end, test_clock::Utc("2000-01-12 00:00:00"));
	EXPECT_EQ(SummarizeLog(later).runningSeconds, 48 * 3600);
	// Up to the 12th's midnight the 11th is the last day lived: one more
	// column; from the 12th's first second on, two.
	EXPECT_EQ(ReadSlot(6, later).columns.size(), 11u);
	const LogHistory secondLater(kSample.data(), static_cast<int32>(kSample.size()),
		test_clock::Utc("2000-01-12 00:00:01"));
	EXPECT_EQ(ReadSlot(6, secondLater).columns.size(), 12u);
}

TEST_F(ChartModel, ALogCutToARangeEndsWithTheRunningRunAtItsEnd)
{
	const std::vector<LogRecord> within
		= RecordsWithin(log, kT + 7200 - 600, test_clock::Utc("2000-01-10 06:00:00"));
	ASSERT_EQ(within.size(), 7u);
	EXPECT_EQ(within[0].time, uint32(kT + 7200 - 600)); // cut at the range's start
	EXPECT_EQ(within[6].kind, LOG_START);
	const LogHistory range(within.data(), 7, test_clock::Utc("2000-01-10 06:00:00"));
	EXPECT_EQ(RunOf(range, 0).duration, 600);
	EXPECT_EQ(RunOf(range, 3).duration, 6 * 3600);
	EXPECT_EQ(RunOf(range, 3).endKind, kRunning);
}

TEST_F(ChartModel, TheSummarySlotComputesTheWindowsLines)
{
	const SlotContent summary = ComputeSlot(*ChartSlotOfKind(KIND_AVERAGE_UPTIME), log);
	EXPECT_TRUE(summary.columns.values.empty());
	ASSERT_EQ(summary.lines.size(), 17u);
	EXPECT_EQ(summary.lines[2], "startups                             4");
	EXPECT_EQ(summary.lines[14], "shortest downtime             22:00:00");
	EXPECT_EQ(summary.lines[16], "current run                   12:00:00");
	EXPECT_TRUE(ComputeSlot(*ChartSlotOfKind(KIND_LOGFILE), log).lines.empty());
}

TEST(SlotTable, HoldsEveryKindOnceEveryChartWithAUnitAndEveryMenuPlaceOnce)
{
	std::set<int32> kinds;
	std::set<int32> places;
	for (const ChartSlot& row : kChartSlots) {
		SCOPED_TRACE(row.title);
		EXPECT_TRUE(kinds.insert(row.kind).second);
		EXPECT_TRUE(places.insert(row.menuPlace).second);
		EXPECT_EQ(row.IsChart(), row.chart != nullptr);
		EXPECT_EQ(row.IsChart(), row.Unit() != ChartUnit::None);
		if (row.chart != nullptr) {
			EXPECT_NE(row.chart->compute, nullptr);
			EXPECT_NE(row.chart->tip, nullptr);
			// Only the timelines and the crashes per kernel count their
			// columns; every other chart has a caption a column.
			const bool counted = row.role == SlotRole::Timeline || row.kind == KIND_KERNEL_CRASHES;
			EXPECT_EQ(counted, row.chart->countColumns != nullptr);
			EXPECT_EQ(counted, row.chart->captions == nullptr);
		}
		EXPECT_EQ(SlotOfKind(row.kind), &row - kChartSlots);
	}
	EXPECT_EQ(SlotOfKind(KIND_NONE), -1);
}

} // namespace
