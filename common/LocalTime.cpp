#include "LocalTime.h"

namespace {

const int64 kDaySeconds = 86400;

int64 floor_div(int64 a, int64 b)
{
	return a / b - (a % b != 0 && (a < 0) != (b < 0));
}

bool offset_at(int64 when, long* seconds, int* isDst, const char** zone)
{
	const time_t t = static_cast<time_t>(when);
	struct tm fields {};
	if (localtime_r(&t, &fields) == nullptr)
		return false;
	*seconds = fields.tm_gmtoff;
	*isDst = fields.tm_isdst;
	*zone = fields.tm_zone;
	return true;
}

// Year, month (1-12) and day of the days since 1970-01-01 in the proleptic
// Gregorian calendar (eras of 400 years, March first within an era).
void civil_from_days(int64 days, int64* year, int* month, int* day)
{
	days += 719468;
	const int64 era = floor_div(days, 146097);
	const int64 dayOfEra = days - era * 146097;
	const int64 yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
	const int64 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
	const int64 shifted = (5 * dayOfYear + 2) / 153;
	*day = static_cast<int>(dayOfYear - (153 * shifted + 2) / 5 + 1);
	*month = static_cast<int>(shifted < 10 ? shifted + 3 : shifted - 9);
	*year = yearOfEra + era * 400 + (*month <= 2);
}

bool is_leap(int64 year)
{
	return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

const int kDaysBeforeMonth[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

} // namespace

bool LocalTime::Learn(int64 dayNumber, Day* day)
{
	Offset& before = day->before;
	Offset& after = day->after;
	const int64 start = dayNumber * kDaySeconds;
	// The offset at a day's end is the one at the next day's start: a day
	// learnt next to one already known reads one offset anew.
	const Day& previous = fDays[static_cast<size_t>((dayNumber - 1) & (kDays - 1))];
	const Day& next = fDays[static_cast<size_t>((dayNumber + 1) & (kDays - 1))];
	if (previous.number == dayNumber - 1)
		before = previous.after;
	else if (!offset_at(start, &before.seconds, &before.isDst, &before.zone))
		return false;
	if (next.number == dayNumber + 1)
		after = next.before;
	else if (!offset_at(start + kDaySeconds, &after.seconds, &after.isDst, &after.zone))
		return false;
	day->change = kDaySeconds;
	if (before.seconds != after.seconds || before.isDst != after.isDst) {
		// The first second that reads as the next day's start does.
		int64 low = 0;
		int64 high = kDaySeconds;
		while (low < high) {
			const int64 middle = low + (high - low) / 2;
			Offset probe;
			if (!offset_at(start + middle, &probe.seconds, &probe.isDst, &probe.zone))
				return false;
			if (probe.seconds == after.seconds && probe.isDst == after.isDst)
				high = middle;
			else
				low = middle + 1;
		}
		day->change = low;
	}
	day->number = dayNumber;
	return true;
}

bool LocalTime::Convert(int64 when, struct tm* fields)
{
	const int64 dayNumber = floor_div(when, kDaySeconds);
	Day& day = fDays[static_cast<size_t>(dayNumber & (kDays - 1))];
	if (day.number != dayNumber && !Learn(dayNumber, &day)) {
		day.number = INT64_MIN;
		const time_t t = static_cast<time_t>(when);
		return localtime_r(&t, fields) != nullptr;
	}
	const Offset& offset = when - dayNumber * kDaySeconds < day.change ? day.before : day.after;
	const int64 local = when + offset.seconds;
	const int64 days = floor_div(local, kDaySeconds);
	const int64 second = local - days * kDaySeconds;
	if (days != fLastLocalDay) {
		int64 year = 0;
		int month = 0;
		int dayOfMonth = 0;
		civil_from_days(days, &year, &month, &dayOfMonth);
		if (year - 1900 < INT32_MIN || year - 1900 > INT32_MAX)
			return false;
		fLastDate = {};
		fLastDate.tm_mday = dayOfMonth;
		fLastDate.tm_mon = month - 1;
		fLastDate.tm_year = static_cast<int>(year - 1900);
		fLastDate.tm_wday = static_cast<int>(floor_div(days + 4, 7) * -7 + days + 4);
		fLastDate.tm_yday
			= kDaysBeforeMonth[month - 1] + dayOfMonth - 1 + (month > 2 && is_leap(year));
		fLastLocalDay = days;
	}
	*fields = fLastDate;
	fields->tm_sec = static_cast<int>(second % 60);
	fields->tm_min = static_cast<int>(second / 60 % 60);
	fields->tm_hour = static_cast<int>(second / 3600);
	fields->tm_isdst = offset.isDst;
	fields->tm_gmtoff = offset.seconds;
	fields->tm_zone = offset.zone;
	return true;
}
