/*
 * Fills the caches behind Convert and LocalSeconds. EnterUtcDay gets an instant's UTC day from
 * Find, which on a miss makes room in fDays (Reach) and works out the day's offsets (Learn,
 * Sample); for Convert, EnterLocalDay then sets the date of the shifted time. Days hold indices
 * into fOffsets, so Restart drops both together. When a day cannot be entered, the callers fall
 * back on ConvertByLibrary.
 */
#include "LocalTime.h"

#include <algorithm>
#include <chrono>

namespace {

namespace civil = std::chrono;

// The days std::chrono's civil dates reach.
const int64 kFirstCivilDay
	= civil::sys_days(civil::year::min() / civil::January / 1).time_since_epoch().count();
const int64 kLastCivilDay
	= civil::sys_days(civil::year::max() / civil::December / 31).time_since_epoch().count();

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

} // namespace

int32 LocalTime::DaysInMonth(int32 year, int32 month)
{
	// The year decides February's length: year 2024 with month 1 gives 29.
	const civil::year_month_day_last last(civil::year(year),
		civil::month_day_last(civil::month(static_cast<unsigned>(month + 1))));
	return static_cast<int32>(static_cast<unsigned>(last.day()));
}

void LocalTime::ZoneChanged()
{
	tzset();
	// Calendars are not touched from here: each compares its fZone with this count at its next
	// conversion and restarts itself.
	sZone.fetch_add(1, std::memory_order_relaxed);
}

void LocalTime::Restart()
{
	*this = LocalTime();
	// The fresh object has fZone 0; without this line OffsetAt would see a mismatch and forget
	// everything at every call.
	fZone = sZone.load(std::memory_order_relaxed);
}

bool LocalTime::Sample(int64 when, uint16* index)
{
	Offset offset;
	if (!offset_at(when, &offset.seconds, &offset.isDst, &offset.zone))
		return false;
	for (size_t i = 0; i < fOffsets.size(); i++) {
		const Offset& known = fOffsets[i];
		// Zone names are compared by address, so the same name at another address merely takes one
		// more entry.
		if (known.seconds == offset.seconds && known.isDst == offset.isDst
			&& known.zone == offset.zone) {
			*index = static_cast<uint16>(i);
			return true;
		}
	}
	// Index 65535 is the last a uint16 holds, so a 65537th offset is refused.
	if (fOffsets.size() > UINT16_MAX)
		return false;
	*index = static_cast<uint16>(fOffsets.size());
	fOffsets.push_back(offset);
	return true;
}

const LocalTime::Day* LocalTime::Known(int64 dayNumber) const
{
	// A day before fFirstDay wraps to a huge index, so the one comparison below rejects both sides
	// and an empty fDays.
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
	// With days 100 to 199 held, asking for day 200 makes slack 100 and to 300, so days up to 299
	// fit.
	const int64 slack = size > 64 ? size : 64;
	int64 from = dayNumber < fFirstDay ? std::min(dayNumber, fFirstDay - slack) : fFirstDay;
	int64 to = dayNumber < fFirstDay ? last : std::max(dayNumber + 1, last + slack);
	// Over the limit, the slack is given up and only the span really needed is tried.
	if (to - from > kMaxDays) {
		from = std::min(dayNumber, fFirstDay);
		to = std::max(dayNumber + 1, last);
		if (to - from > kMaxDays)
			return false;
	}
	std::vector<Day> grown(static_cast<size_t>(to - from));
	// Old days move up by the number added in front; the new slots keep kNotLearnt, so Known still
	// answers null for them.
	std::copy(fDays.begin(), fDays.end(), grown.begin() + (fFirstDay - from));
	fDays.swap(grown);
	fFirstDay = from;
	return true;
}

bool LocalTime::Learn(int64 dayNumber, Day* day)
{
	const int64 start = dayNumber * kSecondsPerDay;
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
	else if (!Sample(start + kSecondsPerDay, &after))
		return false;
	int32 change = kSecondsPerDay;
	const Offset& ending = fOffsets[after];
	if (before != after
		&& (fOffsets[before].seconds != ending.seconds || fOffsets[before].isDst != ending.isDst)) {
		// The first second that reads as the next day's start does.
		int64 low = 0;
		// Halves the day in at most 17 probes. high is always the day's end or a second that
		// already reads like it, so low stops at the first such second: for a change at 01:00 UTC
		// it is 3600, and second 3599 still uses before.
		int64 high = kSecondsPerDay;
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
	// Learnt into a local first, so a failure leaves the slot kNotLearnt and the day is tried
	// again when next asked for.
	Day learnt;
	if (!Learn(dayNumber, &learnt))
		return nullptr;
	Day& day = fDays[static_cast<size_t>(dayNumber - fFirstDay)];
	day = learnt;
	return &day;
}

bool LocalTime::EnterUtcDay(int64 when)
{
	const int64 dayNumber = DayNumber(when);
	const Day* day = Find(dayNumber);
	if (day == nullptr)
		return false;
	// Copied rather than pointed to, because a later Reach replaces the storage of fDays.
	fLastUtcDay = *day;
	fLastUtcStart = dayNumber * kSecondsPerDay;
	fHasLastUtcDay = true;
	return true;
}

bool LocalTime::EnterLocalDay(int64 local)
{
	const int64 dayNumber = DayNumber(local);
	// A walk through the days steps to the next day within its month
	// rather than computing each date anew.
	if (fHasLastDate && dayNumber * kSecondsPerDay - fLastDayStart == kSecondsPerDay
		&& fLastDate.tm_mday < DaysInMonth(fLastDate.tm_year + 1900, fLastDate.tm_mon)) {
		// Month and year can stay, as the check above keeps a month's last day out; Saturday (6)
		// wraps to Sunday (0).
		fLastDate.tm_mday++;
		fLastDate.tm_yday++;
		fLastDate.tm_wday = fLastDate.tm_wday == 6 ? 0 : fLastDate.tm_wday + 1;
		fLastDayStart += kSecondsPerDay;
		return true;
	}
	if (dayNumber < kFirstCivilDay || dayNumber > kLastCivilDay)
		return false;
	const civil::sys_days day{civil::days(dayNumber)};
	const civil::year_month_day date(day);
	const civil::sys_days newYear(date.year() / civil::January / 1);
	fLastDate = {};
	fLastDate.tm_mday = static_cast<int>(static_cast<unsigned>(date.day()));
	// struct tm counts months from 0 and years from 1900: March 2024 becomes 2 and 124.
	fLastDate.tm_mon = static_cast<int>(static_cast<unsigned>(date.month())) - 1;
	fLastDate.tm_year = static_cast<int>(date.year()) - 1900;
	fLastDate.tm_wday = static_cast<int>(civil::weekday(day).c_encoding());
	fLastDate.tm_yday = static_cast<int>((day - newYear).count());
	fLastDayStart = dayNumber * kSecondsPerDay;
	fHasLastDate = true;
	return true;
}

bool LocalTime::ConvertByLibrary(int64 when, struct tm* fields)
{
	const time_t t = static_cast<time_t>(when);
	return localtime_r(&t, fields) != nullptr;
}
