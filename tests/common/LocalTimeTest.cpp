// The log's local calendar fields against the C library's own, around the
// changes of the clock where an offset learnt for a day could be wrong.
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

#include "FixedTime.h"
#include "LocalTime.h"

namespace {

class LocalFields : public testing::Test {
protected:
	void TearDown() override { UseZone("UTC"); }

	static void UseZone(const char* zone)
	{
		setenv("TZ", zone, 1);
		LocalTime::ZoneChanged();
	}
};

TEST_F(LocalFields, MatchTheCLibraryAcrossChangesOfTheClock)
{
	const struct {
		const char* zone;
		const char* around; // UTC
	} cases[] = {
		{"Europe/Berlin", "2021-03-28 01:00:00"},       // forward an hour
		{"Europe/Berlin", "2021-10-31 01:00:00"},       // back an hour
		{"Australia/Lord_Howe", "2021-04-03 15:00:00"}, // back half an hour
		{"America/St_Johns", "2021-11-07 03:30:00"},    // a half-hour zone
		{"Pacific/Apia", "2011-12-30 10:00:00"},        // a day left out
		{"Europe/Berlin", "2100-10-31 01:00:00"},       // past 2038, from the zone's rule
		{"UTC", "2106-02-07 06:28:15"},                 // the last unsigned second
		{"America/Sao_Paulo", "1969-12-31 23:00:00"},   // before 1970
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(std::string(c.zone) + " " + c.around);
		UseZone(c.zone);
		LocalTime calendar;
		const time_t middle = test_clock::Utc(c.around);
		// Seconds right at the change, and times across the day on both sides.
		for (int64 offset : {-86400L, -3601L, -1L, 0L, 1L, 1799L, 3600L, 43210L, 86399L}) {
			const time_t when = middle + offset;
			struct tm expected {};
			struct tm got {};
			ASSERT_NE(localtime_r(&when, &expected), nullptr);
			ASSERT_TRUE(calendar.Convert(when, &got));
			EXPECT_EQ(got.tm_year, expected.tm_year) << offset;
			EXPECT_EQ(got.tm_mon, expected.tm_mon) << offset;
			EXPECT_EQ(got.tm_mday, expected.tm_mday) << offset;
			EXPECT_EQ(got.tm_yday, expected.tm_yday) << offset;
			EXPECT_EQ(got.tm_wday, expected.tm_wday) << offset;
			EXPECT_EQ(got.tm_hour, expected.tm_hour) << offset;
			EXPECT_EQ(got.tm_min, expected.tm_min) << offset;
			EXPECT_EQ(got.tm_sec, expected.tm_sec) << offset;
			EXPECT_EQ(got.tm_isdst, expected.tm_isdst) << offset;
			EXPECT_EQ(got.tm_gmtoff, expected.tm_gmtoff) << offset;
		}
	}
}

// The fields of when, as the C library's and as the calendar's, and the
// calendar's count of local seconds.
void ExpectSameFields(LocalTime& calendar, int64 when)
{
	const time_t t = static_cast<time_t>(when);
	struct tm expected {};
	struct tm got {};
	const bool converts = localtime_r(&t, &expected) != nullptr;
	ASSERT_EQ(calendar.Convert(when, &got), converts) << when;
	int64 local = 0;
	ASSERT_EQ(calendar.LocalSeconds(when, &local), converts) << when;
	if (!converts)
		return;
	ASSERT_EQ(local, when + expected.tm_gmtoff) << when;
	ASSERT_TRUE(got.tm_year == expected.tm_year && got.tm_mon == expected.tm_mon
		&& got.tm_mday == expected.tm_mday && got.tm_yday == expected.tm_yday
		&& got.tm_wday == expected.tm_wday && got.tm_hour == expected.tm_hour
		&& got.tm_min == expected.tm_min && got.tm_sec == expected.tm_sec
		&& got.tm_isdst == expected.tm_isdst && got.tm_gmtoff == expected.tm_gmtoff
		&& std::strcmp(got.tm_zone, expected.tm_zone) == 0)
		<< "at " << when << ": " << got.tm_year << "-" << got.tm_mon << "-" << got.tm_mday << " "
		<< got.tm_hour << ":" << got.tm_min << ":" << got.tm_sec << " " << got.tm_zone
		<< ", expected " << expected.tm_year << "-" << expected.tm_mon << "-" << expected.tm_mday
		<< " " << expected.tm_hour << ":" << expected.tm_min << ":" << expected.tm_sec << " "
		<< expected.tm_zone;
}

// Given one calendar asked about many times, in whatever order: what it has
// learnt of the days before (days learnt next to known ones, days stepped
// through one after another, the store of days grown towards the past and
// the future, gaps between the days asked about, times far beyond what it
// keeps) never changes a conversion.
TEST_F(LocalFields, MatchTheCLibraryInEveryOrderOfTimes)
{
	const int64 from = test_clock::Utc("1999-03-01 00:00:00");
	const int64 to = test_clock::Utc("2001-03-02 00:00:00");
	const int64 step = 97 * 60 + 13;
	std::vector<int64> forward;
	for (int64 when = from; when < to; when += step)
		forward.push_back(when);
	std::vector<int64> backward(forward.rbegin(), forward.rend());
	// Day by day at one clock second, as the day timeline's captions, across
	// the year 2100, which has no 29 February.
	std::vector<int64> daily;
	for (int64 when = test_clock::Utc("2099-11-30 23:59:59"); daily.size() < 120; when += 86400)
		daily.push_back(when);
	std::vector<int64> scattered;
	uint64 seed = 1;
	for (int i = 0; i < 6000; i++) {
		seed = seed * 6364136223846793005u + 1442695040888963407u;
		// From 1901 to 2106 mostly; now and then far beyond what is kept.
		const int64 span = i % 100 == 0 ? int64{1} << 40 : int64{1} << 32;
		scattered.push_back(static_cast<int64>(seed >> 20) % span - (i % 2 == 0 ? span / 2 : 0));
	}
	scattered.push_back(INT64_MAX);
	scattered.push_back(INT64_MIN);
	scattered.push_back(forward.front());

	const struct {
		const char* name;
		const std::vector<int64>& times;
	} walks[] = {
		{"forward", forward},
		{"backward", backward},
		{"day by day", daily},
		{"scattered", scattered},
	};
	// Daylight saving, half and quarter hours, a day left out, a change of
	// two hours, changes at midnight and several a year, a rule string.
	const char* const zones[]
		= {"UTC", "Europe/Berlin", "Australia/Lord_Howe", "Asia/Kathmandu", "Pacific/Apia",
			"Antarctica/Troll", "America/Havana", "Africa/Casablanca", "EST5EDT,M3.2.0,M11.1.0"};
	for (const char* zone : zones) {
		UseZone(zone);
		for (const auto& walk : walks) {
			SCOPED_TRACE(std::string(zone) + ", " + walk.name);
			LocalTime calendar;
			for (int64 when : walk.times)
				ASSERT_NO_FATAL_FAILURE(ExpectSameFields(calendar, when));
		}
		// One calendar through all the walks in turn.
		SCOPED_TRACE(std::string(zone) + ", every walk in turn");
		LocalTime calendar;
		for (const auto& walk : walks) {
			for (int64 when : walk.times)
				ASSERT_NO_FATAL_FAILURE(ExpectSameFields(calendar, when));
		}
	}
}

// Given times on either side of the last and the first day that the civil
// calendar's years reach, each converts as the C library converts it: the
// years beyond come from the library itself.
TEST_F(LocalFields, MatchTheCLibraryAtTheEndsOfTheCivilYears)
{
	// 32767-12-31 12:00 and -32767-01-01 12:00 UTC.
	const int64 lastNoon = 971890920000;
	const int64 firstNoon = -1096193736000;
	for (const char* zone : {"UTC", "Europe/Berlin", "Asia/Kathmandu", "Pacific/Kiritimati"}) {
		SCOPED_TRACE(zone);
		UseZone(zone);
		LocalTime calendar;
		for (int64 middle : {lastNoon, firstNoon}) {
			for (int64 offset = -2 * 86400; offset <= 2 * 86400; offset += 3 * 3600 + 7)
				ASSERT_NO_FATAL_FAILURE(ExpectSameFields(calendar, middle + offset));
		}
	}
}

// Given every UTC day from 1560 to 2380, the calendar's day numbers,
// weekdays and month lengths agree with the C library's UTC fields.
TEST(CalendarArithmetic, AgreesWithTheCLibraryDayByDay)
{
	struct tm before {};
	for (int64 day = -150000; day <= 150000; day++) {
		const time_t midnight = static_cast<time_t>(day * 86400);
		struct tm fields {};
		ASSERT_NE(gmtime_r(&midnight, &fields), nullptr);
		ASSERT_EQ(LocalTime::DayNumber(day * 86400), day);
		ASSERT_EQ(LocalTime::DayNumber(day * 86400 + 86399), day) << "rounded down";
		ASSERT_EQ(LocalTime::Weekday(day), fields.tm_wday) << day;
		if (day > -150000 && fields.tm_mday == 1) {
			ASSERT_EQ(LocalTime::DaysInMonth(before.tm_year + 1900, before.tm_mon), before.tm_mday)
				<< before.tm_year + 1900 << "-" << before.tm_mon + 1;
		}
		before = fields;
	}
}

// February's length follows the Gregorian rule, beyond the years the C
// library's fields are compared over as well.
TEST(CalendarArithmetic, FebruaryFollowsTheGregorianRule)
{
	const struct {
		int32 year;
		bool leap;
	} cases[] = {{1996, true}, {2000, true}, {1900, false}, {1999, false}, {2100, false},
		{1600, true}, {2400, true}, {-4, true}, {-100, false}, {32000, true}};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.year);
		EXPECT_EQ(LocalTime::DaysInMonth(c.year, 1), c.leap ? 29 : 28);
	}
}

// A calendar kept through a change of zone (the program's, on another
// thread too) converts in the new zone, days it had learnt included.
TEST_F(LocalFields, FollowTheZoneAfterItChanged)
{
	const int64 days[] = {test_clock::Utc("2021-03-27 12:00:00"),
		test_clock::Utc("2021-03-28 00:30:00"), test_clock::Utc("2021-07-01 23:30:00")};
	LocalTime calendar;
	for (const char* zone : {"UTC", "Europe/Berlin", "Asia/Kathmandu", "UTC"}) {
		SCOPED_TRACE(zone);
		UseZone(zone);
		for (int64 when : days) {
			ASSERT_NO_FATAL_FAILURE(ExpectSameFields(calendar, when));
			ASSERT_NO_FATAL_FAILURE(ExpectSameFields(calendar, when + 3600));
		}
	}
	std::thread other([&] {
		LocalTime elsewhere;
		ExpectSameFields(elsewhere, days[2]);
		UseZone("America/St_Johns");
	});
	other.join();
	ASSERT_NO_FATAL_FAILURE(ExpectSameFields(calendar, days[2]));
}

} // namespace
