// The local calendar's days for the charts: which local day a moment lies
// in, when a local day begins, and a run cut where the zone's offset
// changes, so that every second counts in the local hour, weekday and day
// it was lived in. Days are numbered as LocalTime::DayNumber numbers them,
// days since 1970-01-01 of the local clock.
#pragma once

#include <SupportDefs.h>
#include <algorithm>
#include <vector>

#include "LocalTime.h"
#include "LogHistory.h"

// The local clock's reading at when, in seconds since its 1970-01-01 00:00;
// when itself (UTC) for a time the zone cannot convert.
int64 LocalSecondsOf(LocalTime& calendar, int64 when);
// The local day in which when lies.
int64 LocalDayOf(LocalTime& calendar, int64 when);
// The first moment of local day day: its midnight, or where the clock
// jumps over midnight, the first moment the clock shows that day.
int64 LocalDayStart(LocalTime& calendar, int64 day);

// The span's last second: the present ends the span and is not in it, so
// that a span up to a midnight ends on the day before.
inline int64 SpanLastMoment(const LogHistory& log)
{
	return log.Now() > log.SpanStart() ? log.Now() - 1 : log.Now();
}

// The local days the figures of log average over: from the span's start
// (LogHistory::SpanStart) to its last second's day, both days included.
// count is 0 or less when the present lies before the span's start.
struct SpanDays {
	int64 first = 0;
	int64 last = 0;
	int64 Count() const { return last - first + 1; }
};
SpanDays SpanDaysOf(const LogHistory& log);

// The changes of the zone's offset, found day by day over the time asked
// for so far: a walk through a log's runs places each run in the local clock
// by the offset at its start and the changes it crosses, with no conversion
// of its own.
class ZoneChanges {
public:
	ZoneChanges() : fCalendar(LogHistory::Calendar()) {}

	// Finds the changes between from and to too; answers how many were
	// found before the earliest known, by which the indices of the known
	// ones grew.
	size_t Cover(int64 from, int64 to)
	{
		if (fCovered && from >= fFrom && to <= fTo)
			return 0;
		return Extend(from, to);
	}
	// The number of changes.
	size_t Count() const { return fAt.size(); }
	// When change j happens.
	int64 At(size_t j) const { return fAt[j]; }
	// The offset in force after index changes: before the first change for
	// 0, from change j - 1 on for j.
	int64 OffsetAfter(size_t index) const { return fOffsets[index]; }
	// The number of changes at or before when (within what is covered),
	// searched outward from near: a walk through a log mostly stays where
	// the last time was.
	size_t IndexOf(int64 when, size_t near) const
	{
		for (size_t step = 0; step < 2; step++, near++) {
			if (near > fAt.size() || (near > 0 && fAt[near - 1] > when))
				break;
			if (near == fAt.size() || when < fAt[near])
				return near;
		}
		return static_cast<size_t>(std::upper_bound(fAt.begin(), fAt.end(), when) - fAt.begin());
	}

private:
	size_t Extend(int64 from, int64 to);
	// The changes within [from, to), whose offset at from is offset, added
	// to at and offsets (which end with offset).
	void Scan(int64 from, int64 to, std::vector<int64>& at, std::vector<int64>& offsets);
	int64 Offset(int64 when) { return LocalSecondsOf(fCalendar, when) - when; }

	LocalTime& fCalendar;
	bool fCovered = false;
	int64 fFrom = 0;
	int64 fTo = 0;
	std::vector<int64> fAt;
	std::vector<int64> fOffsets;
};
