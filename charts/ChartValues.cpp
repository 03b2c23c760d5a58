#include "ChartValues.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include <chrono>
#include "DateText.h"
#include "EntryKind.h"
#include "KernelRows.h"
#include "LocalDays.h"
#include "LocalTime.h"
#include "LogHistory.h"
#include "ProgramOutput.h"
#include "TimeUnits.h"
#include "Truncate.h"

namespace {

// The weekday of local day 0, 1970-01-01: a Thursday.
const int64 kWeekdayOfDayZero = 4;

// The longest duration each run-length class holds; longer ones are ">1w".
const int64 kRunLengthLimits[] = {kSecondsPerMinute - 1, 5 * kSecondsPerMinute - 1,
	15 * kSecondsPerMinute - 1, 30 * kSecondsPerMinute - 1, kSecondsPerHour - 1,
	2 * kSecondsPerHour - 1, 6 * kSecondsPerHour - 1, 12 * kSecondsPerHour - 1, kSecondsPerDay - 1,
	3 * kSecondsPerDay - 1, kSecondsPerWeek - 1};

// A chart shows value / divisor as signed numbers: a column total stops at
// the largest one rather than wrap around on a damaged log.
uint32 clamp_total(uint64 total)
{
	return total > INT32_MAX ? INT32_MAX : static_cast<uint32>(total);
}

// The chart divides by each divisor: a count below 1 (the clock set back
// after the log began) is shown as 1.
uint32 at_least_one(int64 count)
{
	return count < 1 ? 1 : count > INT32_MAX ? INT32_MAX : static_cast<uint32>(count);
}

// count columns at 0, each over 1 where the chart divides.
ChartColumns zeroed(size_t count, bool divisors)
{
	ChartColumns columns;
	columns.values.assign(count, 0);
	if (divisors)
		columns.divisors.assign(count, 1);
	return columns;
}

// The seconds of local intervals summed per column of a ring: column c
// holds the local seconds x with floor(x / Period) + Phase = c modulo
// Columns (hours of the day, weekdays). Each interval is added in a few
// steps, however long it is: as the difference of the running totals at
// its ends, which are whole turns round the ring, the columns passed in the
// turn begun and the part of the column reached. The constants let the
// divisions be multiplications.
template<int64 Columns, int64 Period, int64 Phase>
class RingTotals {
public:
	// Adds times the seconds of the local interval [from, to).
	void Add(int64 from, int64 to, int64 times)
	{
		// Most runs end in the column they start in. (A change of the clock
		// adds a backward interval: the hour it skipped.)
		const int64 period = floor_div<Period>(from);
		if (to >= from && to - period * Period <= Period) {
			fPart[ColumnOf(period)] += times * (to - from);
			return;
		}
		AddTotalAt(to, times);
		AddTotalAt(from, -times);
	}

	void Store(std::vector<uint32>& values) const
	{
		int64 below = 0;
		for (size_t c = 0; c < values.size(); c++) {
			below += fBelow[c];
			const int64 total = fTurns + below + fPart[c];
			values[c] = clamp_total(static_cast<uint64>(total > 0 ? total : 0));
		}
	}

private:
	// The total up to x: turns * Period in every column, Period in the
	// columns before x's, x's part of its own.
	void AddTotalAt(int64 x, int64 times)
	{
		const int64 period = floor_div<Period>(x);
		const int64 turn = floor_div<Columns>(period + Phase);
		const size_t column = ColumnOf(period);
		fTurns += times * turn * Period;
		fBelow[0] += times * Period;
		fBelow[column] -= times * Period;
		fPart[column] += times * (x - period * Period);
	}
	static size_t ColumnOf(int64 period)
	{
		return static_cast<size_t>(period + Phase - floor_div<Columns>(period + Phase) * Columns);
	}
	template<int64 Divisor>
	static int64 floor_div(int64 a)
	{
		return a >= 0 ? a / Divisor : -((-a + Divisor - 1) / Divisor);
	}

	int64 fTurns = 0;
	int64 fBelow[Columns + 1] = {};
	int64 fPart[Columns] = {};
};

// Adds every counted entry's seconds to ring, each in the local column it
// was lived in: a run from its start at the offset then to its end at the
// offset then, and at each change of the offset it crosses, the difference
// the change makes, counted once per change for all runs crossing it.
template<typename Ring>
void spread_local(const LogHistory& log, Ring& ring)
{
	ZoneChanges changes;
	std::vector<int64> crossings;
	int64 duration = 0;
	size_t near = 0;
	const int32 entries = log.Entries();
	for (int32 n = 0; n < entries; n++) {
		const int64 start = log.GetTimestamp(n, &duration);
		if (duration <= 0 || !Counts(KindOf(log, n)))
			continue;
		const int64 end = start + duration;
		if (const size_t earlier = changes.Cover(start, end)) {
			crossings.insert(crossings.begin(), earlier, 0);
			near += earlier;
		}
		if (crossings.size() != changes.Count() + 1)
			crossings.resize(changes.Count() + 1, 0);
		const size_t first = changes.IndexOf(start, near);
		const size_t last = changes.IndexOf(end - 1, first);
		near = first;
		ring.Add(start + changes.OffsetAfter(first), end + changes.OffsetAfter(last), 1);
		if (last > first) {
			crossings[first]++;
			crossings[last]--;
		}
	}
	int64 crossing = 0;
	for (size_t j = 0; j < changes.Count(); j++) {
		crossing += crossings[j];
		if (crossing != 0)
			ring.Add(changes.At(j) + changes.OffsetAfter(j + 1),
				changes.At(j) + changes.OffsetAfter(j), crossing);
	}
}

// The date of a local day number.
ColumnDay date_of_day(int64 day)
{
	const std::chrono::year_month_day date{std::chrono::sys_days(std::chrono::days(day))};
	if (!date.ok())
		return ColumnDay();
	return ColumnDay{static_cast<int32>(date.year()), static_cast<int32>(unsigned(date.month())),
		static_cast<int32>(unsigned(date.day()))};
}

// The first start of a timeline: entry 0's start, or 0 when there is none.
int64 first_start(const LogHistory& log)
{
	int64 duration;
	return log.GetTimestamp(0, &duration);
}

// The local day of the Sunday on or before the first start's day: the
// week timeline's first column begins there, as the charts' weekdays begin
// on Sunday.
int64 first_sunday(LocalTime& calendar, int64 first)
{
	const int64 day = LocalDayOf(calendar, first);
	return day - LocalTime::Weekday(day);
}

// The columns of periods of days days from local day origin on to the
// day of the span's last second, both included: -1 without a first start.
int32 column_count(const LogHistory& log, int64 first, int64 origin, int64 days)
{
	if (first <= 0)
		return -1;
	const int64 span = LocalDayOf(log.Calendar(), SpanLastMoment(log)) - origin;
	const int64 count = (span >= 0 ? span / days : -((-span + days - 1) / days)) + 1;
	return count > INT32_MAX ? INT32_MAX
		: count < INT32_MIN  ? INT32_MIN
							 : static_cast<int32>(count);
}

// The bounds of count columns of days local days each from local day
// origin on: column i runs from bounds[i] to bounds[i + 1], local midnight
// to local midnight, 23 or 25 hours where the clock changes.
std::vector<int64> local_bounds(LocalTime& calendar, int64 origin, int64 days, int32 count)
{
	std::vector<int64> bounds(static_cast<size_t>(count) + 1);
	for (size_t i = 0; i < bounds.size(); i++)
		bounds[i] = LocalDayStart(calendar, origin + static_cast<int64>(i) * days);
	return bounds;
}

// The column in which the moment when lies (the last bound not after it),
// searched outward from column near: a log's entries come in time order, so
// the column is mostly near's or the next. when lies within the bounds.
size_t column_searched(const std::vector<int64>& bounds, size_t near, int64 when)
{
	// Widened in growing steps until bounds[low] <= when < bounds[high].
	size_t low = near;
	size_t high = near + 1;
	size_t step = 1;
	if (bounds[low] <= when) {
		while (bounds[high] <= when) {
			low = high;
			high = std::min(high + step, bounds.size() - 1);
			step *= 2;
		}
	} else {
		while (bounds[low] > when) {
			high = low;
			low = low > step ? low - step : 0;
			step *= 2;
		}
	}
	return static_cast<size_t>(
		std::upper_bound(bounds.begin() + static_cast<std::ptrdiff_t>(low) + 1,
			bounds.begin() + static_cast<std::ptrdiff_t>(high), when)
		- bounds.begin() - 1);
}

inline size_t column_of(const std::vector<int64>& bounds, size_t near, int64 when)
{
	return bounds[near] <= when && when < bounds[near + 1] ? near
														   : column_searched(bounds, near, when);
}

// Spreads every entry from its column on over the consecutive columns of the
// timeline, in one step an entry: the columns an entry fills whole are
// counted by their first and last, and summed at the end.
// periodName names the period in the line about seconds that find no column.
void fill_timeline(const LogHistory& log, const std::vector<int64>& bounds, const char* periodName,
	std::vector<uint32>& values)
{
	const size_t count = values.size();
	const int64 origin = bounds.front();
	const int64 columnsEnd = bounds.back();
	std::vector<uint64> totals(count, 0);
	// Whole columns: +1 from one column on, -1 from another.
	std::vector<int64> whole(count + 1, 0);
	int64 duration = 0;
	int64 start = log.GetTimestamp(0, &duration);
	size_t near = 0;
	for (int32 n = 1; start > 0; n++) {
		// An entry before the origin (the clock set back) has no column. One
		// that counts nowhere (damaged, future) adds nothing, but its seconds
		// after the last column are told as those of any entry.
		if (duration > 0 && start >= origin) {
			int64 end = start + duration;
			const int64 left = end - (start > columnsEnd ? start : columnsEnd);
			if (left > 0) {
				PrintOutput("ERROR: %ld secs left and no %s's any more\n", static_cast<long>(left),
					periodName);
				end -= left;
			}
			if (end > start && Counts(KindOf(log, n - 1))) {
				const size_t first = column_of(bounds, near, start);
				const size_t last = column_of(bounds, first, end - 1);
				near = first;
				if (first == last) {
					totals[first] += static_cast<uint64>(end - start);
				} else {
					totals[first] += static_cast<uint64>(bounds[first + 1] - start);
					totals[last] += static_cast<uint64>(end - bounds[last]);
					whole[first + 1]++;
					whole[last]--;
				}
			}
		}
		start = log.GetTimestamp(n, &duration);
	}
	int64 running = 0;
	for (size_t i = 0; i < count; i++) {
		running += whole[i];
		values[i]
			= clamp_total(totals[i] + static_cast<uint64>(running * (bounds[i + 1] - bounds[i])));
	}
}

// A timeline of count columns from the log's first start: bounds(first)
// gives its column bounds, day(first, bounds, i) column i's first day, which
// its caption shows. Empty when count is 0 or less or the log has no first
// start.
template<typename Bounds, typename Day>
ChartColumns timeline(const LogHistory& log, int32 count, const char* periodName, Bounds bounds,
	Day day)
{
	ChartColumns columns;
	const int64 first = first_start(log);
	if (count <= 0 || first <= 0)
		return columns;
	const std::vector<int64> columnBounds = bounds(first);
	columns.captions.reserve(static_cast<size_t>(count));
	columns.days.reserve(static_cast<size_t>(count));
	for (int32 i = 0; i < count; i++) {
		columns.days.push_back(day(first, columnBounds, i));
		columns.captions.push_back(CaptionOfDay(columns.days.back()));
	}
	columns.values.assign(static_cast<size_t>(count), 0);
	fill_timeline(log, columnBounds, periodName, columns.values);
	return columns;
}

// The local midnights that begin the calendar months from a first month on
// (months counted as tm_year * 12 + tm_mon), found once each with mktime(),
// with the seconds of whole months summed per calendar month.
class MonthCalendar {
public:
	MonthCalendar(int64 firstMonth, int64 lastMonth) : fFirstMonth(firstMonth)
	{
		// One boundary beyond the last month's end, in case mktime() puts
		// that end a little before a time that localtime() reads as in it.
		const int64 boundaries = lastMonth - firstMonth + 3;
		fBoundaries.reserve(static_cast<size_t>(boundaries));
		for (int64 k = 0; k < boundaries; k++) {
			struct tm monthStart {};
			monthStart.tm_year = static_cast<int>((firstMonth + k) / 12);
			monthStart.tm_mon = static_cast<int>((firstMonth + k) % 12);
			monthStart.tm_mday = 1;
			monthStart.tm_isdst = -1;
			fBoundaries.push_back(mktime(&monthStart));
		}
		fWhole.assign(static_cast<size_t>(boundaries) * 12, 0);
		for (size_t k = 1; k < fBoundaries.size(); k++) {
			for (size_t m = 0; m < 12; m++)
				fWhole[k * 12 + m] = fWhole[(k - 1) * 12 + m];
			const int64 length = fBoundaries[k] - fBoundaries[k - 1];
			fWhole[k * 12 + CalendarMonth(k - 1)] += static_cast<uint64>(length > 0 ? length : 0);
		}
	}

	// The month (counted from the first) in which when lies, searched from
	// month near on: the entries of a log mostly come in time order. A time
	// before the first boundary counts in the first month.
	size_t MonthOf(int64 when, size_t near) const
	{
		while (near + 2 < fBoundaries.size() && fBoundaries[near + 1] <= when)
			near++;
		while (near > 0 && fBoundaries[near] > when)
			near--;
		return near;
	}

	// Adds the seconds from start to end, start lying in month k (counted
	// from the first), to the calendar months: the first share up to the
	// next boundary, then whole months, then the rest.
	void Split(size_t k, int64 start, int64 end, uint64 totals[12]) const
	{
		const int64 next = fBoundaries[k + 1];
		if (end <= next) {
			totals[CalendarMonth(k)] += static_cast<uint64>(end - start);
			return;
		}
		totals[CalendarMonth(k)] += static_cast<uint64>(next - start);
		// The month in which end lies: the last boundary before it.
		const size_t last = static_cast<size_t>(std::lower_bound(fBoundaries.begin()
														+ static_cast<std::ptrdiff_t>(k) + 1,
													fBoundaries.end() - 1, end)
								- fBoundaries.begin())
			- 1;
		for (size_t m = 0; m < 12; m++)
			totals[m] += fWhole[last * 12 + m] - fWhole[(k + 1) * 12 + m];
		totals[CalendarMonth(last)] += static_cast<uint64>(end - fBoundaries[last]);
	}

private:
	size_t CalendarMonth(size_t k) const
	{
		return static_cast<size_t>((fFirstMonth + static_cast<int64>(k)) % 12);
	}

	int64 fFirstMonth;
	std::vector<int64> fBoundaries;
	// Per boundary k, per calendar month: the seconds of the whole months
	// before boundary k.
	std::vector<uint64> fWhole;
};

int64 month_number(const struct tm& fields)
{
	return static_cast<int64>(fields.tm_year) * 12 + fields.tm_mon;
}

} // namespace

std::vector<const char*> ChartColumns::CaptionTexts() const
{
	std::vector<const char*> texts;
	texts.reserve(captions.size());
	for (const std::string& caption : captions)
		texts.push_back(caption.c_str());
	return texts;
}

std::string CaptionOfDay(const ColumnDay& day)
{
	if (day.year == 0)
		return {};
	return day.day != 0 ? DayDateText(day.year, day.month, day.day)
						: MonthDateText(day.year, day.month);
}

std::string IsoDateOfDay(const ColumnDay& day)
{
	return IsoDateText(day.year, day.month, day.day);
}

ChartColumns HourProfile(const LogHistory& log)
{
	ChartColumns columns = zeroed(24, true);
	RingTotals<24, kSecondsPerHour, 0> hours;
	spread_local(log, hours);
	hours.Store(columns.values);
	int64 duration = 0;
	log.GetTm(log.Entries(), &duration);
	if (log.Entries() > 0)
		columns.divisors.assign(24, at_least_one(SpanDaysOf(log).Count()));
	return columns;
}

ChartColumns WeekdayProfile(const LogHistory& log)
{
	ChartColumns columns = zeroed(7, true);
	RingTotals<7, kSecondsPerDay, kWeekdayOfDayZero> weekdays;
	spread_local(log, weekdays);
	weekdays.Store(columns.values);
	int64 duration = 0;
	log.GetTm(log.Entries(), &duration);
	if (log.GetTm(0, &duration) != nullptr) {
		// Each weekday as often as it occurs among the span's days.
		const SpanDays days = SpanDaysOf(log);
		const int64 count = days.Count();
		for (int64 k = 0; k < 7; k++) {
			const int64 times = count > 0 ? count / 7 + (k < count % 7 ? 1 : 0) : 0;
			columns.divisors[static_cast<size_t>(LocalTime::Weekday(days.first + k))]
				= at_least_one(times);
		}
	}
	return columns;
}

ChartColumns MonthProfile(const LogHistory& log)
{
	ChartColumns columns = zeroed(12, true);
	// Every boundary is local midnight on the first, found once per month
	// between the month before the earliest start and the month of the
	// latest end; each entry is split at them in one step, its month found
	// among them from the last entry's.
	int64 duration = 0;
	int64 firstStart = INT64_MAX;
	int64 lastEnd = INT64_MIN;
	const int32 entries = log.Entries();
	for (int32 n = 0; n < entries; n++) {
		const int64 start = log.GetTimestamp(n, &duration);
		if (duration <= 0 || !Counts(KindOf(log, n)))
			continue;
		firstStart = std::min(firstStart, start);
		lastEnd = std::max(lastEnd, start + duration);
	}
	log.GetTm(entries, &duration);
	if (lastEnd != INT64_MIN) {
		struct tm fields {};
		log.Calendar().Convert(firstStart, &fields);
		const int64 firstMonth = month_number(fields) - 1;
		log.Calendar().Convert(lastEnd, &fields);
		const MonthCalendar months(firstMonth, std::max(firstMonth, month_number(fields)));
		uint64 totals[12] = {};
		size_t month = 0;
		for (int32 n = 0; n < entries; n++) {
			const int64 start = log.GetTimestamp(n, &duration);
			if (duration <= 0 || !Counts(KindOf(log, n)))
				continue;
			month = months.MonthOf(start, month);
			months.Split(month, start, start + duration, totals);
		}
		for (size_t m = 0; m < 12; m++)
			columns.values[m] = clamp_total(totals[m]);
	}

	if (log.GetTm(0, &duration) == nullptr)
		return columns;
	// The span's days in each calendar month, summed over the years.
	const SpanDays days = SpanDaysOf(log);
	int64 counts[12] = {};
	for (int64 day = days.first; day <= days.last;) {
		const std::chrono::year_month_day date{std::chrono::sys_days(std::chrono::days(day))};
		if (!date.ok())
			break;
		const std::chrono::year_month_day_last last{date.year() / date.month() / std::chrono::last};
		const int64 monthEnd = std::min(days.last,
			static_cast<int64>(std::chrono::sys_days(last).time_since_epoch().count()));
		counts[unsigned(date.month()) - 1] += monthEnd - day + 1;
		day = monthEnd + 1;
	}
	for (size_t m = 0; m < 12; m++)
		columns.divisors[m] = at_least_one(counts[m]);
	return columns;
}

ChartColumns RunLengths(const LogHistory& log)
{
	ChartColumns columns = zeroed(12, false);
	int64 duration = 0;
	// Only the durations count, so the entries are walked without their
	// calendar fields; the walk still ends, as it always has, with the
	// question for the entry after the last, which says so on standard output.
	const int32 entries = log.Entries();
	for (int32 n = 0; n < entries; n++) {
		if (!Counts(KindOf(log, n)))
			continue;
		log.GetTimestamp(n, &duration);
		size_t column = 0;
		while (column < 11 && duration > kRunLengthLimits[column])
			column++;
		columns.values[column]++;
	}
	log.GetTm(entries, &duration);
	return columns;
}

ChartColumns ShutdownReasons(const LogHistory& log)
{
	ChartColumns columns = zeroed(kShutdownColumnCount, true);
	const int32 entries = log.Entries();
	for (int32 n = 0; n < entries; n++) {
		const EntryKind kind = KindOf(log, n);
		if (kind == EntryKind::Crash)
			columns.values[kCrashColumn]++;
		else if (kind == EntryKind::Shutdown)
			columns.values[kShutdownColumn]++;
	}
	return columns;
}

int32 KernelColumnCount(const LogHistory& log)
{
	return static_cast<int32>(KernelRows(log).size());
}

ChartColumns KernelCrashes(const LogHistory& log)
{
	ChartColumns columns;
	for (const KernelRow& row : KernelRows(log)) {
		columns.values.push_back(clamp_total(static_cast<uint64>(row.crashes)));
		columns.captions.push_back(KernelName(row));
		columns.boots.push_back({row.boots, row.firstBoot, row.lastBoot});
	}
	return columns;
}

int32 DayColumnCount(const LogHistory& log)
{
	const int64 first = first_start(log);
	return column_count(log, first, LocalDayOf(log.Calendar(), first), 1);
}

int32 WeekColumnCount(const LogHistory& log)
{
	const int64 first = first_start(log);
	return column_count(log, first, first_sunday(log.Calendar(), first), 7);
}

ChartColumns DayTimeline(const LogHistory& log, int32 count)
{
	LocalTime& calendar = log.Calendar();
	const int64 origin = LocalDayOf(calendar, first_start(log));
	return timeline(
		log, count, "day",
		[&calendar, origin, count](int64) { return local_bounds(calendar, origin, 1, count); },
		[origin](int64, const std::vector<int64>&, int32 i) { return date_of_day(origin + i); });
}

ChartColumns WeekTimeline(const LogHistory& log, int32 count)
{
	LocalTime& calendar = log.Calendar();
	const int64 origin = first_sunday(calendar, first_start(log));
	return timeline(
		log, count, "week",
		[&calendar, origin, count](int64) { return local_bounds(calendar, origin, 7, count); },
		[origin](int64, const std::vector<int64>&, int32 i) {
			return date_of_day(origin + 7 * static_cast<int64>(i));
		});
}

namespace {

// The local calendar month of when, counted as tm_year * 12 + tm_mon.
int64 month_of(LocalTime& calendar, int64 when)
{
	struct tm fields {};
	calendar.Convert(when, &fields);
	return month_number(fields);
}

// Local midnight beginning the first day of month (tm_year * 12 + tm_mon).
int64 month_start(int64 month)
{
	struct tm fields {};
	fields.tm_year = static_cast<int>(month / 12);
	fields.tm_mon = static_cast<int>(month % 12);
	fields.tm_mday = 1;
	fields.tm_isdst = -1;
	return mktime(&fields);
}

} // namespace

int32 MonthColumnCount(const LogHistory& log)
{
	const int64 first = first_start(log);
	if (first <= 0)
		return -1;
	LocalTime& calendar = log.Calendar();
	const int64 months = month_of(calendar, SpanLastMoment(log)) - month_of(calendar, first) + 1;
	return months > INT32_MAX ? INT32_MAX : static_cast<int32>(months);
}

ChartColumns MonthTimeline(const LogHistory& log, int32 count)
{
	// The months' real lengths, from the calendar in the local zone.
	LocalTime& calendar = log.Calendar();
	return timeline(
		log, count, "month",
		[count, &calendar](int64 first) {
			const int64 origin = month_of(calendar, first);
			std::vector<int64> bounds(static_cast<size_t>(count) + 1);
			for (size_t i = 0; i < bounds.size(); i++)
				bounds[i] = month_start(origin + static_cast<int64>(i));
			return bounds;
		},
		[&calendar](int64, const std::vector<int64>& bounds, int32 i) {
			const int64 month = month_of(calendar, bounds[static_cast<size_t>(i)]);
			return ColumnDay{static_cast<int32>(month / 12 + 1900),
				static_cast<int32>(month % 12 + 1), 0};
		});
}
