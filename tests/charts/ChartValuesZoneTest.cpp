// The charts that read the local calendar, in a zone with daylight saving:
// Europe/Berlin, whose clock went forward on 2021-03-28 and back on
// 2021-10-31.
#include <ctime>
#include <gtest/gtest.h>
#include <string>

#include "ChartsOfLog.h"
#include "LogFixture.h"

namespace {

class BerlinCharts : public LogFixture {
protected:
	void SetUp() override { SetZone("Europe/Berlin"); }
};

const uint32 kDay = 86400;

TEST_F(BerlinCharts, MonthBoundariesStayOnLocalMidnightOfTheFirst)
{
	const struct {
		const char* name;
		const char* start;
		const char* end;
		std::vector<uint32> values; // JAN to DEZ
	} cases[] = {
		{"a whole year: March an hour short, October an hour long", "2021-01-01 00:00:00",
			"2022-01-01 00:00:00",
			{31 * kDay, 28 * kDay, 31 * kDay - 3600, 30 * kDay, 31 * kDay, 30 * kDay, 31 * kDay,
				31 * kDay, 30 * kDay, 31 * kDay + 3600, 30 * kDay, 31 * kDay}},
		{"a boundary in summer time", "2021-03-31 23:30:00", "2021-04-01 00:30:00",
			{0, 0, 1800, 1800, 0, 0, 0, 0, 0, 0, 0, 0}},
		{"the first boundary after the change back", "2021-10-31 23:30:00", "2021-11-01 00:30:00",
			{0, 0, 0, 0, 0, 0, 0, 0, 0, 1800, 1800, 0}},
		{"from summer into winter", "2021-06-15 00:00:00", "2021-12-15 00:00:00",
			{0, 0, 0, 0, 0, 16 * kDay, 31 * kDay, 31 * kDay, 30 * kDay, 31 * kDay + 3600, 30 * kDay,
				14 * kDay}},
	};
	test_clock::ScopedPresent present(test_clock::Utc("2022-02-01 00:00:00"));
	for (const auto& c : cases) {
		SCOPED_TRACE(c.name);
		const int32 start = Local(c.start);
		EXPECT_EQ(MonthProfile(Load(Finished(start, Local(c.end) - start))).values, c.values);
	}
}

TEST_F(BerlinCharts, DayCaptionsAreEveryLocalDateOnceAcrossTheClocksChanges)
{
	const struct {
		const char* name;
		const char* first;   // local
		const char* present; // UTC
		std::vector<std::string> captions;
	} cases[] = {
		{"clock forward skips no date", "2021-03-27 23:30:00", "2021-03-30 12:00:00",
			{"27.03.2021", "28.03.2021", "29.03.2021", "30.03.2021"}},
		{"clock back shows no date twice", "2021-10-31 00:30:00", "2021-11-01 12:00:00",
			{"31.10.2021", "01.11.2021"}},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.name);
		test_clock::ScopedPresent present(test_clock::Utc(c.present));
		const myLogfile& loaded = Load(Finished(Local(c.first), 60));
		EXPECT_EQ(DayTimeline(loaded, DayColumnCount(loaded)).captions, c.captions);
	}
}

// The captions are written by hand from the calendar's fields; across years
// of daylight saving, the leap days of 2000 and 2004 and the turns of the
// years, each reads as strftime() writes the local date of its column.
TEST_F(BerlinCharts, TimelineCaptionsReadAsStrftimeWritesTheDates)
{
	test_clock::ScopedPresent present(test_clock::Utc("2004-03-02 12:00:00"));
	const int32 first = Local("1999-12-30 23:30:00");
	const myLogfile& loaded = Load(Finished(first, 60));
	// The date days after the local date of from, by mktime()'s count.
	auto strftime_date = [](time_t from, int days) {
		struct tm fields {};
		localtime_r(&from, &fields);
		fields.tm_mday += days;
		fields.tm_hour = 12;
		fields.tm_isdst = -1;
		const time_t noon = mktime(&fields);
		localtime_r(&noon, &fields);
		char text[16];
		strftime(text, sizeof text, "%d.%m.%Y", &fields);
		return std::string(text);
	};
	const ChartColumns days = DayTimeline(loaded, DayColumnCount(loaded));
	ASSERT_GT(days.captions.size(), 1500u);
	for (size_t i = 0; i < days.captions.size(); i++)
		ASSERT_EQ(days.captions[i], strftime_date(first, static_cast<int>(i))) << i;
	const ChartColumns weeks = WeekTimeline(loaded, WeekColumnCount(loaded));
	const time_t sunday = test_clock::Local("1999-12-26 00:00:00");
	for (size_t i = 0; i < weeks.captions.size(); i++)
		ASSERT_EQ(weeks.captions[i], strftime_date(sunday, static_cast<int>(i) * 7)) << i;
}

// Given entries that cross the changes of the clock, the month boundaries and
// the turn of the year, the month timeline holds in each column what a
// minute-by-minute walk of the local calendar finds in that month.
TEST_F(BerlinCharts, MonthTimelineAgreesWithAWalkOfTheLocalCalendar)
{
	const time_t now = test_clock::Local("2022-01-20 12:00:00");
	test_clock::ScopedPresent present(now);
	std::vector<RecordSpec> records;
	uint32 seed = 12345;
	auto next = [&seed](uint32 range) {
		seed = seed * 1103515245u + 12345u;
		return (seed >> 8) % range;
	};
	int32 start = Local("2021-02-26 22:17:00");
	for (int i = 0; i < 18; i++) {
		const int32 duration = static_cast<int32>(next(9 * 24 * 60) + 1) * 60;
		records = records + Finished(start, duration);
		start += duration + static_cast<int32>(next(7 * 24 * 60)) * 60;
	}
	records.push_back({static_cast<int32>(now) - 3 * 86400 - 600, LOG_START});

	auto month_of = [](time_t when) {
		struct tm fields {};
		localtime_r(&when, &fields);
		return (fields.tm_year + 1900) * 12 + fields.tm_mon;
	};
	const int origin = month_of(records.front().time);
	std::vector<uint32> walked(static_cast<size_t>(month_of(now) - origin + 1), 0);
	for (size_t r = 0; r < records.size(); r += 2) {
		const time_t end = r + 1 < records.size() ? records[r + 1].time : now;
		for (time_t minute = records[r].time; minute < end; minute += 60)
			walked[static_cast<size_t>(month_of(minute) - origin)] += 60;
	}

	const myLogfile& loaded = Load(records);
	ASSERT_EQ(MonthColumnCount(loaded), static_cast<int32>(walked.size()));
	ChartColumns columns = MonthTimeline(loaded, MonthColumnCount(loaded));
	EXPECT_EQ(columns.values, walked);
	EXPECT_EQ(columns.captions.front(), "02.2021");
	EXPECT_EQ(columns.captions.back(), "01.2022");
}

} // namespace
