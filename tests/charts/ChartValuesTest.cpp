// The computations of the eight charts on small logs, in UTC, against a
// fixed present.
#include <algorithm>
#include <ctime>
#include <gtest/gtest.h>
#include <map>

#include "ChartDescriptors.h"
#include "ChartsOfLog.h"
#include "LogFixture.h"

namespace {

// n columns holding fill, except those given.
std::vector<uint32> Columns(size_t n, const std::map<size_t, uint32>& given, uint32 fill = 0)
{
	// Each column starts at fill and a given one replaces it rather than adding to it, so {{10,
	// 5400}} over a fill of 7200 expects 5400 in column 10. The index is not checked: a key in
	// given must be below n.
	std::vector<uint32> columns(n, fill);
	for (const auto& [column, value] : given)
		columns[column] = value;
	return columns;
}

std::vector<RecordSpec> Running(int32 start)
{
	// A start record without an end record after it: the run lasts until the present the test
	// sets, so a test that uses it must pin the clock.
	return {{start, LOG_START}};
}

class Charts : public LogFixture {};

// --- The hour profile ------------------------------------------------------

TEST_F(Charts, HourProfileSpreadsEachEntryFromItsClockHour)
{
	// Each case gives the seconds expected in the 24 clock hours. The run from 23:50 for 1200
	// seconds must leave 600 in hour 23 and 600 in hour 0, and the run of exactly one hour from
	// 10:00 must leave nothing in hour 11.
	const struct {
		const char* name;
		std::vector<RecordSpec> log;
		const char* present;
		std::map<size_t, uint32> values;
		// What the hours not named in values hold. Fifty hours from midnight pass through the
		// whole day twice, 7200 seconds an hour, and hours 0 and 1 get a third 3600, which makes
		// their 10800.
		uint32 fill;
	} cases[] = {
		{"running entry counts up to now", Running(Utc("1999-12-24 10:30:00")),
			"1999-12-24 12:15:00", {{10, 1800}, {11, 3600}, {12, 900}}, 0},
		{"across midnight", Finished(Utc("1999-12-24 23:50:00"), 1200), "1999-12-25 12:00:00",
			{{23, 600}, {0, 600}}, 0},
		{"a whole hour stays in its hour", Finished(Utc("1999-12-24 10:00:00"), 3600),
			"1999-12-24 12:00:00", {{10, 3600}}, 0},
		{"fifty hours wrap round the day", Finished(Utc("1999-12-24 00:00:00"), 50 * 3600),
			"1999-12-26 12:00:00", {{0, 10800}, {1, 10800}}, 7200},
		{"zero and negative durations add nothing",
			Finished(Utc("1999-12-24 10:00:00"), 0) + Finished(Utc("1999-12-24 11:00:00"), -60),
			"1999-12-24 12:00:00", {}, 0},
		// 1800 s to 11:00, 24855 whole days, then 9847 s from 11:00.
		{"the longest entry wraps round 24855 days",
			Finished(Utc("1999-12-24 10:30:00"), INT32_MAX), "1999-12-24 12:00:00",
			{{10, 89478000 + 1800}, {11, 89478000 + 3600}, {12, 89478000 + 3600},
				{13, 89478000 + 2647}},
			89478000},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.name);
		// The present is pinned anew for each case and stays pinned until the end of the loop
		// body, because the length of a running run is read from it.
		test_clock::ScopedPresent present(test_clock::Utc(c.present));
		ChartColumns columns = HourProfile(Load(c.log));
		EXPECT_EQ(columns.values, Columns(24, c.values, c.fill));
	}
}

TEST_F(Charts, HourProfileDividesByTheDaysSinceTheFirstStart)
{
	// The divisor counts calendar days touched, not spans of 24 hours, and the present second
	// itself does not count as lived. From the 24th at 10:00 to the 26th at 09:59:59 is less than
	// 48 hours but touches three dates, so 3; a present of exactly 00:00:00 on the 25th still
	// belongs to the 24th, so 1. The result never falls below 1, which keeps the division by it
	// defined.
	const struct {
		const char* name;
		const char* present;
		uint32 divisor;
	} cases[] = {
		{"a third calendar day begun, one second short of two whole days", "1999-12-26 09:59:59",
			3},
		{"two whole days", "1999-12-26 10:00:00", 3},
		{"the first calendar day's last second", "1999-12-24 23:59:59", 1},
		{"up to the second calendar day's midnight", "1999-12-25 00:00:00", 1},
		{"the second calendar day's first second lived", "1999-12-25 00:00:01", 2},
		{"present at the first start", "1999-12-24 10:00:00", 1},
		// The count would be -1: the clock was set back after the log began.
		{"present two days before the first start", "1999-12-22 10:00:00", 1},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.name);
		test_clock::ScopedPresent present(test_clock::Utc(c.present));
		ChartColumns columns = HourProfile(Load(Finished(Utc("1999-12-24 10:00:00"), 60)));
		// The 24 hours share one divisor, since a day covered counts for each of its hours even
		// when the first or last day was lived only in part.
		EXPECT_EQ(columns.divisors, std::vector<uint32>(24, c.divisor));
	}
}

// --- The weekday profile ---------------------------------------------------

TEST_F(Charts, WeekdayProfileSpreadsFromTheStartsLocalDay)
{
	test_clock::ScopedPresent present(test_clock::Utc("1999-12-27 12:00:00"));
	// 1999-12-25 is a Saturday.
	ChartColumns columns = WeekdayProfile(Load(Finished(Utc("1999-12-25 22:00:00"), 4 * 3600)
		+ Finished(Utc("1999-12-26 12:00:00"), -100)));
	// Column 0 is Sunday and column 6 Saturday, as in tm_wday. The four hours from Saturday 22:00
	// split at midnight into 7200 and 7200, wrapping from the last column to the first; the run of
	// -100 seconds takes nothing off Sunday.
	EXPECT_EQ(columns.values, Columns(7, {{6, 7200}, {0, 7200}}));
}

TEST_F(Charts, WeekdayDivisorsCountEachWeekdayBackFromTheFirstStart)
{
	// Unlike the hours, each weekday has its own divisor. Wednesday the 22nd to Thursday the 30th
	// is nine dates, so Wednesday and Thursday are met twice and the other five days once. A
	// weekday not met at all still gets 1, as in the case that covers a single Thursday.
	const struct {
		const char* name;
		const char* first;
		const char* present;
		std::vector<uint32> divisors; // SU to SA
	} cases[] = {
		{"nine calendar days from a Wednesday to a Thursday", "1999-12-22 10:00:00",
			"1999-12-30 15:00:00", {1, 1, 1, 2, 2, 1, 1}},
		{"first start earlier on the present day", "1999-12-30 01:00:00", "1999-12-30 15:00:00",
			{1, 1, 1, 1, 1, 1, 1}},
		// Counts of 0 and -1: the clock was set back after the log began.
		{"first start days after the present", "2000-01-08 10:00:00", "1999-12-30 15:00:00",
			{1, 1, 1, 1, 1, 1, 1}},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.name);
		test_clock::ScopedPresent present(test_clock::Utc(c.present));
		ChartColumns columns = WeekdayProfile(Load(Finished(Utc(c.first), 60)));
		EXPECT_EQ(columns.divisors, c.divisors);
	}
}

// A damaged log's entries can last for decades each: every column total
// stops at the largest signed value instead of wrapping round.
TEST_F(Charts, ColumnTotalsOfEntriesLastingDecadesStopAtTheLargestSignedValue)
{
	std::vector<RecordSpec> records;
	// Thirty runs are enough to pass the limit in every column. An hour gets 89478000 seconds from
	// each run, so 24 runs give 2147472000, still just below INT32_MAX, and 30 give 2684340000.
	// That would still fit a uint32, so the hours show that the cap is the signed limit and not
	// the unsigned one. The runs overlap almost wholly, and each is counted in full.
	for (int32 n = 0; n < 30; n++)
		records = records + Finished(Utc("1970-01-02 00:00:00") + n, INT32_MAX);
	test_clock::ScopedPresent present(test_clock::Utc("2026-06-25 10:00:00"));
	const myLogfile& log = Load(records);
	EXPECT_EQ(HourProfile(log).values, std::vector<uint32>(24, INT32_MAX));
	EXPECT_EQ(WeekdayProfile(log).values, std::vector<uint32>(7, INT32_MAX));
	EXPECT_EQ(MonthProfile(log).values, std::vector<uint32>(12, INT32_MAX));
}

// Record times are unsigned: a log written after 2038 reads and charts on.
TEST_F(Charts, TimesPast2038ReadAndChartAsTheyAre)
{
	using Time = decltype(RecordSpec::time);
	const time_t start = test_clock::Utc("2040-01-01 10:30:00");
	const time_t running = test_clock::Utc("2040-02-03 00:00:00");
	test_clock::ScopedPresent present(test_clock::Utc("2040-02-03 06:00:00"));
	// Going through uint32 first keeps the 32 bits of the time whatever the type of the field is,
	// and the explicit casts are needed because braces refuse a narrowing conversion from time_t.
	const myLogfile& log = Load({{static_cast<Time>(static_cast<uint32>(start)), LOG_START},
		{static_cast<Time>(static_cast<uint32>(start + 7200)), LOG_SHUTDOWN},
		{static_cast<Time>(static_cast<uint32>(running)), LOG_START}});

	int64 duration = 0;
	EXPECT_EQ(log.GetTimestamp(0, &duration), start);
	EXPECT_EQ(duration, 7200);
	EXPECT_EQ(log.GetFirstTimestamp(), start);
	// The second run has no end record, so its length comes from the pinned present: midnight to
	// 06:00 is 6 * 3600.
	EXPECT_EQ(log.GetTimestamp(1, &duration), running);
	EXPECT_EQ(duration, 6 * 3600);
	char line[128];
	EXPECT_STREQ(log.GetString(0, line, sizeof line),
		"01.01.2040 10:30:00 - 01.01.2040 12:30:00 - 2:00:00");
	// tm_year counts from 1900, so 140 is 2040.
	EXPECT_EQ(log.GetTm(1, &duration)->tm_year, 140);

	const ChartColumns hours = HourProfile(log);
	// The finished run from 10:30 to 12:30 gives 1800, 3600 and 1800 to hours 10 to 12; the
	// running one fills hours 0 to 5 whole.
	EXPECT_EQ(hours.values,
		Columns(24,
			{{10, 1800}, {11, 3600}, {12, 1800}, {0, 3600}, {1, 3600}, {2, 3600}, {3, 3600},
				{4, 3600}, {5, 3600}}));
	// 31 days of January and 3 of February are covered, the last of them only up to 06:00.
	EXPECT_EQ(hours.divisors, std::vector<uint32>(24, 34));
	EXPECT_EQ(MonthProfile(log).values, Columns(12, {{0, 7200}, {1, 6 * 3600}}));
	ASSERT_EQ(DayColumnCount(log), 34);
	const ChartColumns days = DayTimeline(log, 34);
	// Day columns count from the first start's date, so February 3rd is column 33, the last of the
	// 34.
	EXPECT_EQ(days.values, Columns(34, {{0, 7200}, {33, 6 * 3600}}));
	EXPECT_EQ(days.captions.front(), "01.01.2040");
	EXPECT_EQ(days.captions.back(), "03.02.2040");
}

// --- The month profile -----------------------------------------------------

TEST_F(Charts, MonthProfileSplitsEntriesAtTheFirstOfEachMonth)
{
	// Each run is cut at the real month boundaries. From January 1st 10:00 to the end of January
	// is 2678400 - 36000 = 2642400 seconds, and the twelve hours of February 1st make 43200. The
	// two whole months check that February 2000 is taken with 29 days, 2505600 seconds.
	const struct {
		const char* name;
		std::vector<RecordSpec> log;
		std::map<size_t, uint32> values;
	} cases[] = {
		{"running entry into February", Running(Utc("2000-01-01 10:00:00")),
			{{0, 2642400}, {1, 43200}}},
		{"across the change of year", Finished(Utc("1999-12-31 22:00:00"), 4 * 3600),
			{{11, 7200}, {0, 7200}}},
		{"whole months count their real length",
			Finished(Utc("2000-01-01 00:00:00"), 2678400 + 2505600), {{0, 2678400}, {1, 2505600}}},
		{"zero and negative durations add nothing",
			Finished(Utc("2000-01-05 00:00:00"), 0) + Finished(Utc("2000-01-06 00:00:00"), -5), {}},
	};
	// One present serves all the cases, since only the running run of the first case has its
	// length from it.
	test_clock::ScopedPresent present(test_clock::Utc("2000-02-01 12:00:00"));
	for (const auto& c : cases) {
		SCOPED_TRACE(c.name);
		EXPECT_EQ(MonthProfile(Load(c.log)).values, Columns(12, c.values));
	}
}

TEST_F(Charts, MonthDivisorsCountTheDaysCoveredInEachMonth)
{
	// A calendar month adds up its days from every year covered, and a month not covered gets 1.
	// From 1999-03-15 to midnight of 2000-03-20, March has 17 days of the first year and 19 of the
	// second, 36 in all; one second later the 20th counts too and makes it 37.
	const struct {
		const char* name;
		const char* first;
		const char* present;
		std::vector<uint32> divisors; // JAN to DEZ
	} cases[] = {
		{"a month and a day", "2000-01-01 10:00:00", "2000-02-01 12:00:00",
			{31, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
		{"the first day only", "2000-01-01 10:00:00", "2000-01-01 12:00:00",
			{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
		{"the last day of a month", "1999-01-31 12:00:00", "1999-01-31 18:00:00",
			{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
		{"across the change of year", "1999-12-20 08:00:00", "2000-01-10 08:00:00",
			{10, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 12}},
		{"a year and a leap February, up to a midnight", "1999-03-15 00:00:00",
			"2000-03-20 00:00:00", {31, 29, 36, 30, 31, 30, 31, 31, 30, 31, 30, 31}},
		{"a year and a leap February and a second", "1999-03-15 00:00:00", "2000-03-20 00:00:01",
			{31, 29, 37, 30, 31, 30, 31, 31, 30, 31, 30, 31}},
		{"two days at the end of April", "2000-04-29 06:00:00", "2000-05-01 12:00:00",
			{1, 1, 1, 2, 1, 1, 1, 1, 1, 1, 1, 1}},
		// A count of -4: the clock was set back after the log began.
		{"present before the first start", "2000-01-10 00:00:00", "2000-01-05 00:00:00",
			{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.name);
		test_clock::ScopedPresent present(test_clock::Utc(c.present));
		EXPECT_EQ(MonthProfile(Load(Finished(Utc(c.first), 60))).divisors, c.divisors);
	}
}

TEST_F(Charts, MonthOfTheLastDayShowsItsHoursOverOneDay)
{
	test_clock::ScopedPresent present(test_clock::Utc("1999-01-31 18:00:00"));
	ChartColumns columns = MonthProfile(Load(Running(Utc("1999-01-31 12:00:00"))));
	// Six hours run on January 31st must show as six hours a day. Were the divisor the day of the
	// month or the length of January, the quotient would shrink to a thirty-first of that.
	EXPECT_EQ(columns.values[0] / columns.divisors[0], 6u * 3600);
}

// --- Run lengths and shutdown reasons --------------------------------------

TEST_F(Charts, RunLengthClassEndsOneSecondBeforeItsCaption)
{
	// A class holds the durations strictly below its caption, so 59 falls under "<1m" and 60 under
	// "<5m". Exactly one week, 604800 seconds, belongs to the last column though its caption is
	// ">1w". Durations of zero or less are still runs and count in the first column, where the
	// time profiles add nothing for them.
	const struct {
		int32 duration;
		size_t column;
	} cases[] = {{59, 0}, {60, 1}, {3599, 4}, {3600, 5}, {86399, 8}, {86400, 9}, {604799, 10},
		{604800, 11}, {0, 0}, {-5, 0}};
	test_clock::ScopedPresent present(test_clock::Utc("2000-01-01 00:00:00"));
	for (const auto& c : cases) {
		SCOPED_TRACE(c.duration);
		ChartColumns columns = RunLengths(Load(Finished(Utc("1999-06-01 00:00:00"), c.duration)));
		EXPECT_EQ(columns.values, Columns(12, {{c.column, 1}}));
		// This chart counts runs and leaves its divisors empty, where the shutdown reasons hand
		// back a 1 for each column. Code that reads divisors must allow for both.
		EXPECT_TRUE(columns.divisors.empty());
	}
}

TEST_F(Charts, RunLengthsCountTheRunningEntryUpToNow)
{
	test_clock::ScopedPresent present(test_clock::Utc("2000-01-20 12:00:00"));
	ChartColumns columns = RunLengths(Load(Finished(Utc("1999-12-01 00:00:00"), 30)
		+ Finished(Utc("1999-12-02 00:00:00"), 7200)
		+ Finished(Utc("1999-12-03 00:00:00"), 10 * 86400) + Running(Utc("2000-01-20 11:55:00"))));
	// The running run is 300 seconds old, which is no longer below five minutes, so it lands in
	// column 2. In the same way 7200 seconds go to column 6, "<6h", and ten days to column 11.
	EXPECT_EQ(columns.values, Columns(12, {{0, 1}, {6, 1}, {11, 1}, {2, 1}}));
}

TEST_F(Charts, ShutdownReasonsCountCrashesAndShutdowns)
{
	const struct {
		const char* name;
		std::vector<RecordSpec> log;
		// The crashes, records of kind 2, come first and the shutdowns, of kind 1, second. The
		// reason is read from the end record of each pair, so a running run, which has none, adds
		// to neither.
		std::vector<uint32> values;
	} cases[] = {
		{"running entry is not counted",
			{{100, 0}, {200, 1}, {300, 0}, {400, 2}, {500, 0}, {600, 2}, {700, 0}}, {2, 1}},
		{"one running entry", {{100, 0}}, {0, 0}},
		{"an end record of kind 0 counts nowhere", {{100, 0}, {200, 0}, {300, 0}, {400, 1}},
			{0, 1}},
		{"an end record of negative kind is damaged: counted nowhere, the count goes on",
			{{100, 0}, {200, -1}, {300, 0}, {400, 1}}, {0, 1}},
	};
	// Start and end are told apart by position and not by kind. In the log with the kinds 0, 0, 0,
	// 1 the second record stays the end of the first run, and the fourth is still found as a
	// shutdown.
	for (const auto& c : cases) {
		SCOPED_TRACE(c.name);
		ChartColumns columns = ShutdownReasons(Load(c.log));
		EXPECT_EQ(columns.values, c.values);
		EXPECT_EQ(columns.divisors, (std::vector<uint32>{1, 1}));
	}
}

// --- Captions and standard output ------------------------------------------

TEST_F(Charts, FixedChartsCarryTheirDescriptorsCaptions)
{
	const myLogfile& empty = Load({});
	// The captions come through the chart's descriptor and do not depend on the log, so an empty
	// one must still give the full set. The spellings are compared letter by letter, MAI and DEZ
	// included.
	const std::vector<std::string> hours
		= kMinutesPerHourChart.Compute(AtPresent(empty), 24).captions;
	ASSERT_EQ(hours.size(), 24u);
	EXPECT_EQ(hours.front(), "00");
	EXPECT_EQ(hours[9], "09");
	EXPECT_EQ(hours.back(), "23");
	EXPECT_EQ(kHoursPerWeekdayChart.Compute(AtPresent(empty), 7).captions,
		(std::vector<std::string>{"SU", "MO", "TU", "WE", "TH", "FR", "SA"}));
	EXPECT_EQ(kHoursPerMonthChart.Compute(AtPresent(empty), 12).captions,
		(std::vector<std::string>{"JAN", "FEB", "MAR", "APR", "MAI", "JUN", "JUL", "AUG", "SEP",
			"OCT", "NOV", "DEZ"}));
	EXPECT_EQ(kRunLengthsChart.Compute(AtPresent(empty), 12).captions,
		(std::vector<std::string>{"<1m", "<5m", "<15m", "<30m", "<1h", "<2h", "<6h", "<12h", "<1d",
			"<3d", "<1w", ">1w"}));
	EXPECT_EQ(kShutdownReasonsChart.Compute(AtPresent(empty), 2).captions,
		(std::vector<std::string>{"crash", "shutdown"}));
}

TEST_F(Charts, EmptyLogLeavesEveryColumnAtZeroOverOne)
{
	test_clock::ScopedPresent present(test_clock::Utc("2000-01-01 00:00:00"));
	const myLogfile& empty = Load({});
	// The expected sizes are taken from the captions, so this also checks that values, divisors
	// and captions have the same length. A divisor of 1 over a value of 0 lets an empty log be
	// divided like any other.
	for (ChartColumns columns : {kMinutesPerHourChart.Compute(AtPresent(empty), 24),
			 kHoursPerWeekdayChart.Compute(AtPresent(empty), 7),
			 kHoursPerMonthChart.Compute(AtPresent(empty), 12),
			 kShutdownReasonsChart.Compute(AtPresent(empty), 2)}) {
		EXPECT_EQ(columns.values, std::vector<uint32>(columns.captions.size(), 0));
		EXPECT_EQ(columns.divisors, std::vector<uint32>(columns.captions.size(), 1));
	}
	// The run lengths stand apart from the loop because they have no divisors to compare.
	EXPECT_EQ(RunLengths(empty).values, std::vector<uint32>(12, 0));
}

TEST_F(Charts, ComputationsPrintWhereTheyAskForAMissingEntry)
{
	using Compute = ChartColumns (*)(const myLogfile&);
	// The number of lines tells how often a computation asks for an entry that is not there. The
	// weekday and month profiles ask twice on an empty log and once on a filled one, and the
	// shutdown reasons not at all. A change to how these functions walk the log, even one that
	// leaves the numbers alone, shows up here.
	const struct {
		const char* name;
		Compute compute;
		const char* empty;
		const char* filled;
	} cases[] = {
		{"hours", HourProfile, "return(NULL)\n", "return(NULL)\n"},
		{"weekdays", WeekdayProfile, "return(NULL)\nreturn(NULL)\n", "return(NULL)\n"},
		{"months", MonthProfile, "return(NULL)\nreturn(NULL)\n", "return(NULL)\n"},
		{"run lengths", RunLengths, "return(NULL)\n", "return(NULL)\n"},
		{"shutdown reasons", ShutdownReasons, "", ""},
	};
	test_clock::ScopedPresent present(test_clock::Utc("2000-01-01 00:00:00"));
	for (const auto& c : cases) {
		SCOPED_TRACE(c.name);
		const myLogfile& empty = Load({});
		// Output hands back what was printed while the lambda ran, so the loading of the log stays
		// outside it and only the computation's own lines are compared.
		EXPECT_EQ(Output([&] { c.compute(empty); }), c.empty);
		const myLogfile& filled = Load(Finished(Utc("1999-12-31 10:00:00"), 60));
		EXPECT_EQ(Output([&] { c.compute(filled); }), c.filled);
	}
}

// --- The timelines ---------------------------------------------------------

TEST_F(Charts, TimelinesCountTheirColumnsFromTheOriginToNow)
{
	// A count is the last period lived minus the origin's period, plus one, and a present exactly
	// on a boundary still belongs to the period before it. From December 1999 to the second after
	// midnight of January 1st 2001 gives 1 + 12 + 1 = 14 months. A log without a first start, or
	// with one at time 0, gives -1.
	const struct {
		const char* name;
		int32 (*count)(const myLogfile&);
		std::vector<RecordSpec> log;
		const char* present;
		// May be zero or negative when the present lies before the origin: the 21st against the
		// 25th gives 21 - 25 + 1 = -3. Since a present two months early also gives -1, that value
		// alone does not say that the log is empty.
		int32 columns;
	} cases[] = {
		{"last second of a day and the next day's first", DayColumnCount,
			Running(Utc("1999-12-24 23:59:59")), "1999-12-25 00:00:01", 2},
		{"last second of a day, up to the next day's midnight", DayColumnCount,
			Running(Utc("1999-12-24 23:59:59")), "1999-12-25 00:00:00", 1},
		{"a whole day from midnight", DayColumnCount, Running(Utc("1999-12-25 00:00:00")),
			"1999-12-25 23:59:59", 1},
		{"present at the first start", DayColumnCount, Running(Utc("1999-12-25 12:00:00")),
			"1999-12-25 12:00:00", 1},
		{"week of a Wednesday, its last second", WeekColumnCount,
			Running(Utc("1999-12-22 10:00:00")), "1999-12-25 23:59:59", 1},
		{"week of a Wednesday, the next Sunday", WeekColumnCount,
			Running(Utc("1999-12-22 10:00:00")), "1999-12-26 00:00:01", 2},
		{"week of a Wednesday, up to the next Sunday's midnight", WeekColumnCount,
			Running(Utc("1999-12-22 10:00:00")), "1999-12-26 00:00:00", 1},
		{"empty log, days", DayColumnCount, {}, "1999-12-25 00:00:00", -1},
		{"empty log, weeks", WeekColumnCount, {}, "1999-12-25 00:00:00", -1},
		{"first start at 0, days", DayColumnCount, {{0, 0}, {500, 1}}, "1999-12-25 00:00:00", -1},
		{"first start at 0, weeks", WeekColumnCount, {{0, 0}, {500, 1}}, "1999-12-25 00:00:00", -1},
		{"present days before the origin", DayColumnCount, Running(Utc("1999-12-25 12:00:00")),
			"1999-12-21 12:00:00", -3},
		{"month's last second and the next month's first", MonthColumnCount,
			Running(Utc("1999-12-31 23:59:59")), "2000-01-01 00:00:01", 2},
		{"month's last second, up to the next month's midnight", MonthColumnCount,
			Running(Utc("1999-12-31 23:59:59")), "2000-01-01 00:00:00", 1},
		{"a whole month from its first", MonthColumnCount, Running(Utc("2000-02-01 00:00:00")),
			"2000-02-29 23:59:59", 1},
		{"fourteen months on", MonthColumnCount, Running(Utc("1999-12-15 12:00:00")),
			"2001-01-01 00:00:01", 14},
		{"empty log, months", MonthColumnCount, {}, "1999-12-25 00:00:00", -1},
		{"present months before the origin", MonthColumnCount, Running(Utc("2000-03-10 12:00:00")),
			"2000-01-05 12:00:00", -1},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.name);
		test_clock::ScopedPresent present(test_clock::Utc(c.present));
		EXPECT_EQ(c.count(Load(c.log)), c.columns);
	}
}

TEST_F(Charts, DayTimelineSpreadsEntriesOverUtcDays)
{
	// Three days from 23:00 touch four dates: 3600 seconds are left of the first, two days are
	// full, and 259200 - 3600 - 172800 = 82800 remain for the last. A run that ends exactly at
	// midnight puts nothing into the next day, whose column is there with 0 because the present
	// has reached it.
	const struct {
		const char* name;
		std::vector<RecordSpec> log;
		const char* present;
		std::vector<uint32> values;
	} cases[] = {
		{"running entry over midnight", Running(Utc("1999-12-24 22:00:00")), "1999-12-25 02:00:00",
			{7200, 7200}},
		{"a whole day from midnight", Finished(Utc("1999-12-24 00:00:00"), 86400),
			"1999-12-25 02:00:00", {86400, 0}},
		{"three days from 23:00", Finished(Utc("1999-12-24 23:00:00"), 3 * 86400),
			"1999-12-27 23:30:00", {3600, 86400, 86400, 82800}},
		{"zero and negative durations add nothing",
			Finished(Utc("1999-12-24 10:00:00"), 0) + Finished(Utc("1999-12-25 10:00:00"), -60),
			"1999-12-25 12:00:00", {0, 0}},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.name);
		test_clock::ScopedPresent present(test_clock::Utc(c.present));
		const myLogfile& loaded = Load(c.log);
		ChartColumns columns;
		// Columns are counted and filled under the same present, so no second is left over and
		// nothing may be printed. The case with the present moved in between is tested further
		// down.
		EXPECT_EQ(Output([&] { columns = DayTimeline(loaded, DayColumnCount(loaded)); }), "");
		EXPECT_EQ(columns.values, c.values);
		EXPECT_TRUE(columns.divisors.empty());
	}
}

TEST_F(Charts, DayTimelineCaptionsAreTheDatesOfItsDays)
{
	test_clock::ScopedPresent present(test_clock::Utc("2000-01-01 02:00:00"));
	const myLogfile& loaded = Load(Running(Utc("1999-12-30 22:00:00")));
	// 28 hours of running touch three dates, and the captions follow the calendar across the
	// change of year.
	EXPECT_EQ(DayTimeline(loaded, DayColumnCount(loaded)).captions,
		(std::vector<std::string>{"30.12.1999", "31.12.1999", "01.01.2000"}));
}

TEST_F(Charts, WeekTimelineBeginsOnTheSundayBeforeTheFirstStart)
{
	test_clock::ScopedPresent present(test_clock::Utc("2000-01-03 12:00:00"));
	// Wednesday 1999-12-22; then Saturday 20:00 for ten hours.
	const myLogfile& loaded = Load(
		Finished(Utc("1999-12-22 10:00:00"), 0) + Finished(Utc("1999-12-25 20:00:00"), 10 * 3600));
	// The first run has no length, yet its start on Wednesday the 22nd is the one the origin is
	// taken from, Sunday the 19th. Of the ten hours from Saturday 20:00, four fall into that week,
	// 14400 seconds, and six into the next, 21600; the week of January 2nd has begun by the
	// present but holds no run.
	ChartColumns columns = WeekTimeline(loaded, WeekColumnCount(loaded));
	EXPECT_EQ(columns.captions,
		(std::vector<std::string>{"19.12.1999", "26.12.1999", "02.01.2000"}));
	EXPECT_EQ(columns.values, (std::vector<uint32>{14400, 21600, 0}));
	EXPECT_TRUE(columns.divisors.empty());
}

TEST_F(Charts, WeekTimelineHoldsAWholeWeekInOneColumn)
{
	test_clock::ScopedPresent present(test_clock::Utc("1999-12-27 12:00:00"));
	// The 19th is a Sunday, so the run begins and ends exactly on week boundaries. A split one
	// second off would show in the second column, which exists because the present is Monday the
	// 27th.
	const myLogfile& loaded = Load(Finished(Utc("1999-12-19 00:00:00"), 604800));
	EXPECT_EQ(WeekTimeline(loaded, WeekColumnCount(loaded)).values,
		(std::vector<uint32>{604800, 0}));
}

TEST_F(Charts, MonthTimelineSpreadsEntriesOverCalendarMonths)
{
	test_clock::ScopedPresent present(test_clock::Utc("2000-04-10 12:00:00"));
	const uint32 day = 86400;
	// From the last hour of January into March, and all of the leap February
	// once more; a zero and a negative duration add nothing.
	const myLogfile& loaded = Load(Finished(Utc("2000-01-31 23:00:00"), (29 + 1) * day)
		+ Finished(Utc("2000-02-01 00:00:00"), 29 * day) + Finished(Utc("2000-03-05 10:00:00"), 0)
		+ Finished(Utc("2000-03-06 10:00:00"), -60) + Running(Utc("2000-04-10 10:00:00")));
	ChartColumns columns;
	EXPECT_EQ(Output([&] { columns = MonthTimeline(loaded, MonthColumnCount(loaded)); }), "");
	EXPECT_EQ(columns.captions,
		(std::vector<std::string>{"01.2000", "02.2000", "03.2000", "04.2000"}));
	// Thirty days from January 31st 23:00 leave one hour in January, all 29 days of February and
	// day - 3600 seconds in March. The second run adds February's 29 days again, and the running
	// one its two hours of April.
	EXPECT_EQ(columns.values, (std::vector<uint32>{3600, 2 * 29 * day, day - 3600, 7200}));
	EXPECT_TRUE(columns.divisors.empty());
}

TEST_F(Charts, SecondsAfterTheLastColumnAreDroppedWithALine)
{
	// Seconds with no column to go to must not be written past the end of the values. Such a gap
	// arises when the clock moves on between counting and filling, or when a run starts after the
	// last column. The line printed names the seconds lost: from 22:00 to 01:00 are 10800, the one
	// column takes 7200 and 3600 are left.
	const struct {
		const char* name;
		ChartColumns (*timeline)(const myLogfile&, int32);
		int32 (*count)(const myLogfile&);
		std::vector<RecordSpec> log;
		const char* counted;  // the present when the columns are counted
		const char* measured; // the present when the entries are spread
		std::vector<uint32> values;
		const char* output;
	} cases[] = {
		{"finished entry after the present day", DayTimeline, DayColumnCount,
			Finished(Utc("1999-12-25 10:00:00"), 60) + Finished(Utc("1999-12-28 10:00:00"), 3600),
			"1999-12-25 12:00:00", "1999-12-25 12:00:00", {60},
			"ERROR: 3600 secs left and no day's any more\n"},
		{"future entry later on the present day: told nowhere, counted nowhere", DayTimeline,
			DayColumnCount,
			Finished(Utc("1999-12-25 10:00:00"), 60) + Finished(Utc("1999-12-25 20:00:00"), 3600),
			"1999-12-25 12:00:00", "1999-12-25 12:00:00", {60}, ""},
		{"running entry past midnight after counting", DayTimeline, DayColumnCount,
			Running(Utc("1999-12-24 22:00:00")), "1999-12-24 23:00:00", "1999-12-25 01:00:00",
			{7200}, "ERROR: 3600 secs left and no day's any more\n"},
		{"running entry past Sunday after counting", WeekTimeline, WeekColumnCount,
			Running(Utc("1999-12-25 22:00:00")), "1999-12-25 23:00:00", "1999-12-26 01:00:00",
			{7200}, "ERROR: 3600 secs left and no week's any more\n"},
		{"running entry into the new month after counting", MonthTimeline, MonthColumnCount,
			Running(Utc("2000-02-29 22:00:00")), "2000-02-29 23:00:00", "2000-03-01 01:00:00",
			{7200}, "ERROR: 3600 secs left and no month's any more\n"},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.name);
		test_clock::SetPresent(test_clock::Utc(c.counted));
		const myLogfile& loaded = Load(c.log);
		const int32 count = c.count(loaded);
		// The present moves only after the count is taken. The running run that was 3600 seconds
		// long when its one column was counted is 10800 long when it is spread, so the log must
		// measure it anew and not keep the length it had when loaded.
		test_clock::SetPresent(test_clock::Utc(c.measured));
		ChartColumns columns;
		EXPECT_EQ(Output([&] { columns = c.timeline(loaded, count); }), c.output);
		EXPECT_EQ(columns.values, c.values);
	}
}

TEST_F(Charts, EntriesBeforeTheOriginAreDropped)
{
	// The clock was set back: the second entry starts before the first.
	test_clock::ScopedPresent present(test_clock::Utc("1999-12-24 12:00:00"));
	ChartColumns columns;
	const myLogfile& days = Load(Finished(Utc("1999-12-24 10:00:00"), 3600)
		+ Finished(Utc("1999-12-20 10:00:00"), 5 * 86400));
	// The second run reaches over the whole of the 24th, but it starts before the origin and is
	// dropped whole, not cut to the part inside the column. Nothing is printed for it, unlike for
	// seconds past the last column.
	EXPECT_EQ(Output([&] { columns = DayTimeline(days, 1); }), "");
	EXPECT_EQ(columns.values, (std::vector<uint32>{3600}));
	// An hour before the week origin, where truncation would give column 0.
	const myLogfile& weeks = Load(
		Finished(Utc("1999-12-22 10:00:00"), 3600) + Finished(Utc("1999-12-18 23:00:00"), 7200));
	EXPECT_EQ(Output([&] { columns = WeekTimeline(weeks, 1); }), "");
	// The dropped run lasts until 01:00 on Sunday the 19th, so both a wrong column 0 and a cut at
	// the origin would raise the 3600 of the first run.
	EXPECT_EQ(columns.values, (std::vector<uint32>{3600}));
}

// Given entries mostly in time order but with the clock set back now and
// then (some of them to before the origin), entries jumping far ahead and
// entries spanning many columns, each timeline holds in each column what a
// column-by-column walk of every entry finds there.
TEST_F(Charts, TimelinesAgreeWithAColumnWalkForEntriesInAnyOrder)
{
	const int64 first = Utc("2000-01-05 10:17:00");
	std::vector<RecordSpec> records;
	uint32 seed = 99;
	auto next = [&seed](uint32 range) {
		// The seed is fixed, so each test run builds the same log and a failure can be repeated.
		// Unsigned arithmetic wraps by definition, and the shift drops the low bits, which repeat
		// soonest in such a generator.
		seed = seed * 1103515245u + 12345u;
		// Handed back signed, so that the caller can subtract from a draw and get a negative
		// duration.
		return static_cast<int64>((seed >> 8) % range);
	};
	int64 start = first;
	int64 latest = first;
	for (int i = 0; i < 400; i++) {
		// Every fiftieth run may last up to 90 days and so spans many columns. The others last
		// from -600 seconds to just under 30 hours, which mixes in some that must add nothing.
		const int64 duration = i % 50 == 7 ? next(90 * 86400) : next(30 * 3600) - 600;
		records = records + Finished(static_cast<int32>(start), static_cast<int32>(duration));
		latest = std::max(latest, start + duration);
		// A negative duration does not pull the next start back; only the step for i % 13 == 5
		// below does that.
		start += std::max<int64>(duration, 0) + next(3 * 86400);
		if (i % 13 == 5)
			start -= next(60 * 86400); // the clock set back, at times before the first start
		if (i % 97 == 50)
			start += next(400 * 86400);
	}
	// A day after the latest end, so every run finishes before the last column does. No timeline
	// has seconds left over, which is what lets the test expect no output.
	test_clock::ScopedPresent present(static_cast<time_t>(latest + 86400));

	// Column i of a timeline runs from bounds[i] to bounds[i + 1].
	auto walked = [&records](const std::vector<int64>& bounds) {
		std::vector<uint32> values(bounds.size() - 1, 0);
		// Records stand in pairs, start then end, and none of these runs is still running, so r +
		// 1 is within the vector.
		for (size_t r = 0; r < records.size(); r += 2) {
			const int64 from = records[r].time;
			const int64 to = std::min<int64>(records[r + 1].time, bounds.back());
			// The same rule as the charts: a run that starts before the origin is left out whole,
			// even if it reaches into the first column.
			if (from < bounds.front())
				continue;
			for (size_t i = 0; i + 1 < bounds.size(); i++) {
				// The overlap of the run with column i. It is zero or negative when they do not
				// meet, and negative in every column for a run of negative duration, so one test
				// covers both; the arithmetic must be signed for that.
				const int64 share = std::min(to, bounds[i + 1]) - std::max(from, bounds[i]);
				if (share > 0)
					values[i] += static_cast<uint32>(share);
			}
		}
		return values;
	};
	auto even = [](int64 origin, int64 period, int32 count) {
		std::vector<int64> bounds;
		// One bound more than there are columns, because the last column needs its end too.
		for (int32 i = 0; i <= count; i++)
			bounds.push_back(origin + i * period);
		return bounds;
	};
	const myLogfile& loaded = Load(records);
	const int32 days = DayColumnCount(loaded);
	const int32 weeks = WeekColumnCount(loaded);
	const int32 months = MonthColumnCount(loaded);
	std::vector<int64> monthBounds;
	for (int32 i = 0; i <= months; i++) {
		// Zeroed anew for each month, which gives midnight and keeps out whatever timegm wrote
		// back into the fields before.
		struct tm fields {};
		// The origin is January 2000, year 100 in tm_year. Month 13 becomes year 101 and tm_mon 1,
		// February 2001.
		fields.tm_year = 100 + i / 12;
		fields.tm_mon = i % 12;
		fields.tm_mday = 1;
		monthBounds.push_back(timegm(&fields));
	}
	ChartColumns dayLine;
	ChartColumns weekLine;
	ChartColumns monthLine;
	EXPECT_EQ(Output([&] {
		dayLine = DayTimeline(loaded, days);
		weekLine = WeekTimeline(loaded, weeks);
		monthLine = MonthTimeline(loaded, months);
	}),
		"");
	// The first start is Wednesday 2000-01-05 at 10:17, so the days begin at that date's midnight,
	// the weeks on Sunday the 2nd and the months on the 1st.
	EXPECT_EQ(dayLine.values, walked(even(Utc("2000-01-05 00:00:00"), 86400, days)));
	EXPECT_EQ(weekLine.values, walked(even(Utc("2000-01-02 00:00:00"), 7 * 86400, weeks)));
	EXPECT_EQ(monthLine.values, walked(monthBounds));
}

TEST_F(Charts, TimelineWithoutColumnsComputesNothing)
{
	test_clock::ScopedPresent present(test_clock::Utc("1999-12-24 12:00:00"));
	const myLogfile& empty = Load({});
	// The counts give -1 for an empty log, and callers pass that on unchanged. It must be caught
	// before it becomes the size of a vector, where -1 would turn into a huge unsigned number.
	for (int32 count : {-1, 0}) {
		ChartColumns days;
		ChartColumns weeks;
		EXPECT_EQ(Output([&] {
			days = DayTimeline(empty, count);
			weeks = WeekTimeline(empty, count);
		}),
			"");
		EXPECT_TRUE(days.values.empty() && days.captions.empty());
		EXPECT_TRUE(weeks.values.empty() && weeks.captions.empty());
	}
}

} // namespace
