// The log's local calendar fields against the C library's own, around the
// changes of the clock where an offset learnt for a day could be wrong.
#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>

#include "FixedTime.h"
#include "LocalTime.h"

namespace {

class LocalFields : public testing::Test {
protected:
	void TearDown() override { UseZone("UTC"); }

	static void UseZone(const char* zone)
	{
		setenv("TZ", zone, 1);
		tzset();
	}
};

TEST_F(LocalFields, MatchTheCLibraryAcrossChangesOfTheClock)
{
	const struct {
		const char* zone;
		const char* around;  // UTC
	} cases[] = {
		{"Europe/Berlin", "2021-03-28 01:00:00"},         // forward an hour
		{"Europe/Berlin", "2021-10-31 01:00:00"},         // back an hour
		{"Australia/Lord_Howe", "2021-04-03 15:00:00"},   // back half an hour
		{"America/St_Johns", "2021-11-07 03:30:00"},      // a half-hour zone
		{"Pacific/Apia", "2011-12-30 10:00:00"},          // a day left out
		{"Europe/Berlin", "2100-10-31 01:00:00"},         // past 2038, from the zone's rule
		{"UTC", "2106-02-07 06:28:15"},                   // the last unsigned second
		{"America/Sao_Paulo", "1969-12-31 23:00:00"},     // before 1970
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

} // namespace
