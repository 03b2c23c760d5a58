#include "LocalDays.h"

#include <algorithm>

#include "LogHistory.h"
#include "TimeUnits.h"

namespace {

const int64 kYearAhead = 366 * kSecondsPerDay;

} // namespace

int64 LocalSecondsOf(LocalTime& calendar, int64 when)
{
	int64 local = 0;
	return calendar.LocalSeconds(when, &local) ? local : when;
}

int64 LocalDayOf(LocalTime& calendar, int64 when)
{
	return LocalTime::DayNumber(LocalSecondsOf(calendar, when));
}

int64 LocalDayStart(LocalTime& calendar, int64 day)
{
	const int64 midnight = day * kSecondsPerDay;
	// The offset at a first guess, then at the moment it gives.
	int64 start = midnight - (LocalSecondsOf(calendar, midnight) - midnight);
	start = midnight - (LocalSecondsOf(calendar, start) - start);
	if (LocalDayOf(calendar, start) >= day && LocalDayOf(calendar, start - 1) < day)
		return start;
	// The clock jumps over midnight, or the offset changed between the
	// guesses: the first moment of the day is searched within two days.
	int64 low = midnight - 2 * kSecondsPerDay;
	int64 high = midnight + 2 * kSecondsPerDay;
	while (high - low > 1) {
		const int64 middle = low + (high - low) / 2;
		(LocalDayOf(calendar, middle) >= day ? high : low) = middle;
	}
	return high;
}

SpanDays SpanDaysOf(const LogHistory& log)
{
	LocalTime& calendar = LogHistory::Calendar();
	return SpanDays{LocalDayOf(calendar, log.SpanStart()),
		LocalDayOf(calendar, SpanLastMoment(log))};
}

size_t ZoneChanges::Extend(int64 from, int64 to)
{
	if (!fCovered) {
		fCovered = true;
		fFrom = fTo = from;
		fOffsets.assign(1, Offset(from));
	}
	// Forward, as a walk through a log mostly goes, a year at a time.
	if (to > fTo) {
		const int64 end = std::max(to, fTo + kYearAhead);
		Scan(fTo, end, fAt, fOffsets);
		fTo = end;
	}
	if (from >= fFrom)
		return 0;
	std::vector<int64> at;
	std::vector<int64> offsets{Offset(from)};
	Scan(from, fFrom, at, offsets);
	const size_t added = at.size();
	at.insert(at.end(), fAt.begin(), fAt.end());
	offsets.insert(offsets.end(), fOffsets.begin() + 1, fOffsets.end());
	fAt = std::move(at);
	fOffsets = std::move(offsets);
	fFrom = from;
	return added;
}

void ZoneChanges::Scan(int64 from, int64 to, std::vector<int64>& at, std::vector<int64>& offsets)
{
	for (int64 day = from; day < to; day += kSecondsPerDay) {
		const int64 next = std::min(day + kSecondsPerDay, to);
		// Each change within the day, by halving: the first moment whose
		// offset is not the one before.
		int64 low = day;
		while (Offset(next) != offsets.back()) {
			int64 high = next;
			while (high - low > 1) {
				const int64 middle = low + (high - low) / 2;
				(Offset(middle) == offsets.back() ? low : high) = middle;
			}
			at.push_back(high);
			offsets.push_back(Offset(high));
			low = high;
		}
	}
}
