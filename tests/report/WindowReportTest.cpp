// What the report reads back from the viewer's windows: the numbers worked
// out by hand for a small log, and for a large random log the columns the
// viewer's chart computations give, labelled in each chart's display mode.
#include <gtest/gtest.h>
#include <random>

#include "ChartValues.h"
#include "KobboDefs.h"
#include "Metrics.h"
#include "ReportFixture.h"
#include "ReportWindows.h"

namespace {

bool All(WindowRole) { return true; }

// Gives the first column with the caption, or null when there is none. The pointer leads into
// reading and is good only as long as that is.
const ColumnReading* ColumnOf(const WindowReading& reading, const std::string& caption)
{
	for (const ColumnReading& column : reading.columns) {
		if (column.caption == caption)
			return &column;
	}
	return nullptr;
}

using ReportReadBack = ReportFixture;

TEST_F(ReportReadBack, ReadsTheNumbersTheSampleLogGives)
{
	ReportWindows windows(log.get(), All);
	std::vector<WindowReading> readings = windows.Readings();
	// With All chosen there is one reading per slot, and the index into readings is the slot
	// number. The size is checked first, since the cases below index without a check.
	ASSERT_EQ(readings.size(), size_t(kWindowSlotCount));
	// The quantity is value / divisor, and the label is the quantity as the chart writes it. For
	// JAN the four runs give 3600 + 600 + 5400 + 43200 = 52800 seconds, over ten days 5280 a day,
	// which reads 1:28.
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
		{5, "<1d", 1, 1, 1, "1"},  // the running run, 12 hours so far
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
	// The days run from the 1st to the 10th of January. The weeks begin on Sunday, so those of
	// 26.12.1999, 02.01.2000 and 09.01.2000 make three.
	EXPECT_EQ(readings[6].columns.size(), 10u);
	EXPECT_EQ(readings[6].columns[9].date, "2000-01-10");
	EXPECT_EQ(readings[7].columns.size(), 3u);
	ASSERT_EQ(readings[9].columns.size(), 1u);
	EXPECT_EQ(readings[9].columns[0].date, "2000-01");
	EXPECT_EQ(readings[8].role, WindowRole::Other);
	EXPECT_EQ(readings[4].role, WindowRole::List);
	ASSERT_EQ(readings[4].lines.size(), 4u);
	EXPECT_EQ(readings[4].lines[3], "10.01.2000 00:00:00 - --.--.---- --:--:-- - 12:00:00");

	// The metrics count the ends as the chart does.
	const LogMetrics metrics = MetricsOf(*log);
	EXPECT_EQ(metrics.crashes, 1);
	EXPECT_EQ(metrics.shutdowns, 2);
}

// Each chart's computation and the display mode its labels use.
struct Computed {
	int32 kind;
	ChartColumns (*compute)(const myLogfile& log);
	int32 displayMode;
	const char* unit;
};

// The timelines also take a column count; these three work it out from the same log, so that they
// fit the one function type in Computed.
ChartColumns Days(const myLogfile& log) { return DayTimeline(log, DayColumnCount(log)); }
ChartColumns Weeks(const myLogfile& log) { return WeekTimeline(log, WeekColumnCount(log)); }
ChartColumns Months(const myLogfile& log) { return MonthTimeline(log, MonthColumnCount(log)); }

const Computed kComputed[] = {
	{KIND_HOURS_WEEK, WeekdayProfile, DISP_HOURS_MINUTES, "seconds per day"},
	{KIND_HOURS_YEAR, MonthProfile, DISP_HOURS_MINUTES, "seconds per day"},
	{KIND_SHUTDOWN_REASONS, ShutdownReasons, DISP_NUMBER, "runs"},
	{KIND_MINUTES_DAY, HourProfile, DISP_MINUTES_SECONDS, "seconds per day"},
	{KIND_AVERAGE_RUNTIME, RunLengths, DISP_NUMBER, "runs"},
	{KIND_ENDLESS_DAY, Days, DISP_HOURS_MINUTES, "seconds"},
	{KIND_ENDLESS_WEEK, Weeks, DISP_HOURS_MINUTES, "seconds"},
	{KIND_ENDLESS_MONTH, Months, DISP_HOURS_MINUTES, "seconds"},
};

// Matches readings to computations by kind and passes over windows without one, such as the list.
// A chart that is missing would be passed over just as silently, which is why the matches are
// counted and compared with the 8 entries of kComputed.
void ExpectChartsAsComputed(const myLogfile& log)
{
	ReportWindows windows(const_cast<myLogfile*>(&log), All);
	int32 charts = 0;
	for (const WindowReading& reading : windows.Readings()) {
		for (const Computed& computed : kComputed) {
			if (computed.kind != reading.kind)
				continue;
			SCOPED_TRACE(reading.title);
			charts++;
			const ChartColumns columns = computed.compute(log);
			EXPECT_EQ(reading.displayMode, computed.displayMode);
			EXPECT_EQ(reading.unit, computed.unit);
			ASSERT_EQ(reading.columns.size(), columns.values.size());
			for (size_t i = 0; i < columns.values.size(); i++) {
				const ColumnReading& column = reading.columns[i];
				// An empty divisors list means that the values stand undivided. Otherwise the
				// quantity is a whole division that drops the remainder.
				const uint32 divisor = columns.divisors.empty() ? 1 : columns.divisors[i];
				EXPECT_EQ(column.caption, columns.captions[i]);
				EXPECT_EQ(uint32(column.value), columns.values[i]);
				EXPECT_EQ(uint32(column.divisor), divisor);
				EXPECT_EQ(uint32(column.quantity), columns.values[i] / divisor);
				char label[StatistikView::kDispStringSize];
				StatistikView::FormatValue(computed.displayMode, columns.values[i] / divisor, label);
				EXPECT_EQ(column.label, label);
			}
		}
	}
	EXPECT_EQ(charts, 8);
}

TEST_F(ReportReadBack, EveryChartReadsBackAsTheViewerComputesIt)
{
	ExpectChartsAsComputed(*log);

	// Two years of random runs and gaps, some ended by a crash.
	std::mt19937 random(20240611);
	// The seed is fixed, so that a failure can be repeated. Gaps of at least 60 seconds and runs
	// of at least 1 keep the times rising, as in a log whose clock was never set back.
	std::vector<RecordSpec> records;
	int32 at = kT;
	for (int32 i = 0; i < 1500; i++) {
		at += std::uniform_int_distribution<int32>(60, 40000)(random);
		records.push_back({at, LOG_START});
		at += std::uniform_int_distribution<int32>(1, 50000)(random);
		records.push_back({at, std::bernoulli_distribution(0.1)(random) ? LOG_CRASH : LOG_SHUTDOWN});
	}
	// The present is moved to an hour after the last end before the log is loaded, so that no
	// record lies in the future.
	test_clock::SetPresent(at + 3600);
	WriteBytes(env.LogPath(), LogBytes(records));
	myLogfile large;
	large.LoadToRam();
	ExpectChartsAsComputed(large);
}

TEST_F(ReportReadBack, BuildsOnlyTheWindowsAskedForInSlotOrder)
{
	// The choice names the list first, yet the reasons in slot 2 come before the list in slot 4.
	// Here an index into Windows() is no slot number, so each entry's slot is checked.
	ReportWindows windows(log.get(), [](WindowRole role) {
		return role == WindowRole::List || role == WindowRole::ShutdownReasons;
	});
	ASSERT_EQ(windows.Windows().size(), 2u);
	EXPECT_EQ(windows.Windows()[0].slot, 2);
	EXPECT_STREQ(windows.Windows()[0].window->Title(), "shutdown reasons");
	EXPECT_EQ(windows.Windows()[1].slot, 4);
	EXPECT_EQ(windows.Windows()[1].role, WindowRole::List);
}

} // namespace
