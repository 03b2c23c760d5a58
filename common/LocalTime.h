// Local calendar fields of many times, as localtime_r() gives them, without
// a full time zone conversion for each: the zone's offset is learnt once per
// UTC day (and the instant it changes, on a day it does) and the fields are
// computed from it. What is learnt is kept for every day converted, so that
// walking the same years again (one chart after another) asks the C library
// nothing more. Like localtime_r(), a calendar does not look at TZ again by
// itself: after the process's zone changed, ZoneChanged() tells them all.
//
// A day whose offset changes twice and ends as it began would read as one
// without a change; no zone has such a day. The dates come from std::chrono's
// civil calendar (proleptic Gregorian); a time in a year beyond its range
// (+-32767) is converted by the C library.
#pragma once

#include <SupportDefs.h>
#include <atomic>
#include <chrono>
#include <ctime>
#include <vector>

#include "TimeUnits.h"

class LocalTime {
public:
	// The fields of when in the local time zone as it stands now; false when
	// the C library cannot convert it. Inline for times in the UTC day and
	// local day of the last conversion, as most of a log's entries are.
	bool Convert(int64 when, struct tm* fields)
	{
		const Offset* found = OffsetAt(when);
		if (found == nullptr)
			return ConvertByLibrary(when, fields);
		const Offset& offset = *found;
		const int64 local = when + offset.seconds;
		if ((!fHasLastDate
				|| static_cast<uint64>(local - fLastDayStart)
					>= static_cast<uint64>(kSecondsPerDay))
			&& !EnterLocalDay(local))
			return ConvertByLibrary(when, fields);
		const uint32 second = static_cast<uint32>(local - fLastDayStart);
		*fields = fLastDate;
		fields->tm_sec = static_cast<int>(second % kSecondsPerMinute);
		fields->tm_min = static_cast<int>(second % kSecondsPerHour / kSecondsPerMinute);
		fields->tm_hour = static_cast<int>(second / kSecondsPerHour);
		fields->tm_isdst = offset.isDst;
		fields->tm_gmtoff = offset.seconds;
		fields->tm_zone = offset.zone;
		return true;
	}

	// The local clock's reading at when as seconds since its 1970-01-01
	// 00:00 (when plus the zone's offset then): Convert's fields are this
	// count's date and time of day. For walks that need only the weekday and
	// the time of day.
	bool LocalSeconds(int64 when, int64* local)
	{
		if (const Offset* offset = OffsetAt(when)) {
			*local = when + offset->seconds;
			return true;
		}
		struct tm fields {};
		if (!ConvertByLibrary(when, &fields))
			return false;
		*local = when + fields.tm_gmtoff;
		return true;
	}

	// Runs tzset() for the zone now in TZ and has every thread's calendar
	// forget what it learnt of the zone before.
	static void ZoneChanged();

	// The calendar's arithmetic, for walks through days and months that
	// need no struct tm for each:
	// The day of a count of seconds since 1970-01-01 00:00 (of UTC or of the
	// local clock), as days since that day: rounded down, so a second
	// before 1970 lies on day -1. Inline, as Weekday: the hour and weekday
	// walks ask them at every local day they enter.
	static int64 DayNumber(int64 seconds)
	{
		return std::chrono::floor<std::chrono::days>(
			std::chrono::sys_seconds(std::chrono::seconds(seconds)))
			.time_since_epoch()
			.count();
	}
	// The weekday of a day number, Sunday 0 (tm_wday's numbers).
	static int32 Weekday(int64 dayNumber)
	{
		return static_cast<int32>(
			std::chrono::weekday(std::chrono::sys_days(std::chrono::days(dayNumber))).c_encoding());
	}
	// The length of a month in days: year as its full number (within
	// +-32767), month 0 to 11 (tm_mon's numbers).
	static int32 DaysInMonth(int32 year, int32 month);

private:
	struct Offset {
		long seconds = 0; // tm_gmtoff
		int isDst = 0;
		const char* zone = nullptr;
	};
	// What one UTC day's local clock does: before, and from change on, after
	// (both indices into fOffsets).
	struct Day {
		int32 change = kNotLearnt; // seconds into the day; kSecondsPerDay when it does not
		uint16 before = 0;
		uint16 after = 0;
	};
	static const int32 kNotLearnt = -1;
	// The days kept span at most this many: over a thousand years.
	static const int64 kMaxDays = int64{1} << 19;

	// Forgets every day learnt, for the zone that now stands.
	void Restart();
	// The learnt day, learning it first; null when it cannot be learnt.
	const Day* Find(int64 dayNumber);
	bool Learn(int64 dayNumber, Day* day);
	// Whether fDays now reaches dayNumber (growing it if need be).
	bool Reach(int64 dayNumber);
	// The day, if fDays reaches it and it is learnt.
	const Day* Known(int64 dayNumber) const;
	bool Sample(int64 when, uint16* offset);
	// The zone's offset at when, its UTC day learnt first if need be; null
	// when that day lies beyond what the calendar keeps.
	const Offset* OffsetAt(int64 when)
	{
		if (fZone != sZone.load(std::memory_order_relaxed))
			Restart();
		// Unsigned: a time far from the last day's wraps to a large difference.
		if ((!fHasLastUtcDay
				|| static_cast<uint64>(when) - static_cast<uint64>(fLastUtcStart)
					>= static_cast<uint64>(kSecondsPerDay))
			&& !EnterUtcDay(when))
			return nullptr;
		return &fOffsets[when - fLastUtcStart < fLastUtcDay.change ? fLastUtcDay.before
																   : fLastUtcDay.after];
	}
	static bool ConvertByLibrary(int64 when, struct tm* fields);
	// Make the UTC day (local day) in which when (local) lies the last one
	// converted; false when it cannot be learnt (lies beyond the calendar).
	bool EnterUtcDay(int64 when);
	bool EnterLocalDay(int64 local);

	// The zone the calendar learnt: sZone when it last restarted.
	inline static std::atomic<uint32> sZone{0};
	uint32 fZone = 0;
	std::vector<Offset> fOffsets;
	// Day fFirstDay + i.
	std::vector<Day> fDays;
	int64 fFirstDay = 0;
	// The UTC day of the last conversion, from its first second on.
	bool fHasLastUtcDay = false;
	int64 fLastUtcStart = 0;
	Day fLastUtcDay;
	// The local day of the last conversion: its first second and its date.
	bool fHasLastDate = false;
	int64 fLastDayStart = 0;
	struct tm fLastDate {};
};
