#include "LocalTime.h"

#include <algorithm>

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
const int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

} // namespace

void LocalTime::ZoneChanged()
{
	tzset();
	sZone.fetch_add(1, std::memory_order_relaxed);
}

void LocalTime::Restart()
{
	*this = LocalTime();
	fZone = sZone.load(std::memory_order_relaxed);
}

bool LocalTime::Sample(int64 when, uint16* index)
{
	Offset offset;
	if (!offset_at(when, &offset.seconds, &offset.isDst, &offset.zone))
		return false;
	for (size_t i = 0; i < fOffsets.size(); i++) {
		const Offset& known = fOffsets[i];
		if (known.seconds == offset.seconds && known.isDst == offset.isDst && known.zone == offset.zone) {
			*index = static_cast<uint16>(i);
			return true;
		}
	}
	if (fOffsets.size() > UINT16_MAX)
		return false;
	*index = static_cast<uint16>(fOffsets.size());
	fOffsets.push_back(offset);
	return true;
}

const LocalTime::Day* LocalTime::Known(int64 dayNumber) const
{
	const uint64 index = static_cast<uint64>(dayNumber - fFirstDay);
	if (index >= fDays.size() || fDays[index].change == kNotLearnt)
		return nullptr;
	return &fDays[index];
}

bool LocalTime::Reach(int64 dayNumber)
{
	const int64 last = fFirstDay + static_cast<int64>(fDays.size());
	if (fDays.empty()) {
		fFirstDay = dayNumber;
		fDays.resize(1);
		return true;
	}
	if (dayNumber >= fFirstDay && dayNumber < last)
		return true;
	// Grown by what it holds (at least 64 days) towards the day, so that a
	// walk through the years grows it a few times only.
	const int64 size = last - fFirstDay;
	const int64 slack = size > 64 ? size : 64;
	int64 from = dayNumber < fFirstDay ? std::min(dayNumber, fFirstDay - slack) : fFirstDay;
	int64 to = dayNumber < fFirstDay ? last : std::max(dayNumber + 1, last + slack);
	if (to - from > kMaxDays) {
		from = std::min(dayNumber, fFirstDay);
		to = std::max(dayNumber + 1, last);
		if (to - from > kMaxDays)
			return false;
	}
	std::vector<Day> grown(static_cast<size_t>(to - from));
	std::copy(fDays.begin(), fDays.end(), grown.begin() + (fFirstDay - from));
	fDays.swap(grown);
	fFirstDay = from;
	return true;
}

bool LocalTime::Learn(int64 dayNumber, Day* day)
{
	const int64 start = dayNumber * kDaySeconds;
	// The offset at a day's end is the one at the next day's start: a day
	// learnt next to one already known reads one offset anew.
	const Day* previous = Known(dayNumber - 1);
	const Day* next = Known(dayNumber + 1);
	uint16 before = 0;
	uint16 after = 0;
	if (previous != nullptr)
		before = previous->after;
	else if (!Sample(start, &before))
		return false;
	if (next != nullptr)
		after = next->before;
	else if (!Sample(start + kDaySeconds, &after))
		return false;
	int32 change = kDaySeconds;
	const Offset& ending = fOffsets[after];
	if (before != after
		&& (fOffsets[before].seconds != ending.seconds || fOffsets[before].isDst != ending.isDst)) {
		// The first second that reads as the next day's start does.
		int64 low = 0;
		int64 high = kDaySeconds;
		while (low < high) {
			const int64 middle = low + (high - low) / 2;
			Offset probe;
			if (!offset_at(start + middle, &probe.seconds, &probe.isDst, &probe.zone))
				return false;
			if (probe.seconds == ending.seconds && probe.isDst == ending.isDst)
				high = middle;
			else
				low = middle + 1;
		}
		change = static_cast<int32>(low);
	}
	day->before = before;
	day->after = after;
	day->change = change;
	return true;
}

const LocalTime::Day* LocalTime::Find(int64 dayNumber)
{
	if (const Day* known = Known(dayNumber))
		return known;
	if (!Reach(dayNumber))
		return nullptr;
	Day learnt;
	if (!Learn(dayNumber, &learnt))
		return nullptr;
	Day& day = fDays[static_cast<size_t>(dayNumber - fFirstDay)];
	day = learnt;
	return &day;
}

bool LocalTime::EnterUtcDay(int64 when)
{
	const int64 dayNumber = floor_div(when, kDaySeconds);
	const Day* day = Find(dayNumber);
	if (day == nullptr)
		return false;
	fLastUtcDay = *day;
	fLastUtcStart = dayNumber * kDaySeconds;
	fHasLastUtcDay = true;
	return true;
}

bool LocalTime::EnterLocalDay(int64 local)
{
	const int64 days = floor_div(local, kDaySeconds);
	if (fHasLastDate && days * kDaySeconds - fLastDayStart == kDaySeconds && NextDate())
		return true;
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
	fLastDate.tm_yday = kDaysBeforeMonth[month - 1] + dayOfMonth - 1 + (month > 2 && is_leap(year));
	fLastDayStart = days * kDaySeconds;
	fHasLastDate = true;
	return true;
}

bool LocalTime::NextDate()
{
	struct tm& date = fLastDate;
	const int64 year = int64{date.tm_year} + 1900;
	const int length = kMonthDays[date.tm_mon] + (date.tm_mon == 1 && is_leap(year));
	if (date.tm_mday < length) {
		date.tm_mday++;
		date.tm_yday++;
	} else if (date.tm_mon < 11) {
		date.tm_mday = 1;
		date.tm_mon++;
		date.tm_yday++;
	} else if (date.tm_year < INT32_MAX) {
		date.tm_mday = 1;
		date.tm_mon = 0;
		date.tm_year++;
		date.tm_yday = 0;
	} else {
		return false;
	}
	date.tm_wday = date.tm_wday == 6 ? 0 : date.tm_wday + 1;
	fLastDayStart += kDaySeconds;
	return true;
}

bool LocalTime::ConvertByLibrary(int64 when, struct tm* fields)
{
	const time_t t = static_cast<time_t>(when);
	return localtime_r(&t, fields) != nullptr;
}
