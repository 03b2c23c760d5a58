#include "ChartValues.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include <charconv>
#include "LocalTime.h"
#include "ProgramOutput.h"
#include "Truncate.h"
#include "EntryKind.h"
#include "LogHistory.h"

namespace {

const int32 kHour = 3600;
const int32 kDay = 86400;
const int32 kWeek = 604800;
// The day number of 1970-01-04.
const int64 kFirstSunday = 3;

const char* const kHourCaptions[] = {"00", "01", "02", "03", "04", "05", "06", "07", "08",
	"09", "10", "11", "12", "13", "14", "15", "16", "17", "18", "19", "20", "21", "22", "23"};
const char* const kWeekdayCaptions[] = {"SU", "MO", "TU", "WE", "TH", "FR", "SA"};
const char* const kMonthCaptions[] = {"JAN", "FEB", "MAR", "APR", "MAI", "JUN", "JUL", "AUG",
	"SEP", "OCT", "NOV", "DEZ"};
const char* const kRunLengthCaptions[] = {"<1m", "<5m", "<15m", "<30m", "<1h", "<2h", "<6h",
	"<12h", "<1d", "<3d", "<1w", ">1w"};
// The longest duration each run-length class holds; longer ones are ">1w".
const int32 kRunLengthLimits[] = {59, 299, 899, 1799, 3599, 7199, 21599, 43199, 86399, 259199,
	604799};

// A chart shows value / divisor as signed numbers: a column total stops at
// the largest one rather than wrap around on a damaged log.
uint32 clamp_total(uint64 total)
{
	return total > INT32_MAX ? INT32_MAX : static_cast<uint32>(total);
}

void add_seconds(uint32& total, int64 seconds)
{
	total = clamp_total(static_cast<uint64>(total) + static_cast<uint64>(seconds));
}

// The chart divides by each divisor: a count below 1 (the clock set back
// after the log began) is shown as 1.
uint32 at_least_one(int64 count)
{
	return count < 1 ? 1 : count > INT32_MAX ? INT32_MAX : static_cast<uint32>(count);
}

// When an entry starts, as far as the hour and weekday profiles look: the
// seconds since local midnight and the weekday, Sunday 0. Read from the
// local clock's count of seconds, without a struct tm for each entry; a
// time the zone cannot convert counts as midnight on a Sunday, as the empty
// fields GetTm gives for it.
struct LocalMoment {
	int64 second = 0;
	int32 weekday = 0;
};

// Reads the starts of a walk through the log: most of them fall on the
// local day of the one before, whose midnight and weekday are kept.
class MomentReader {
public:
	explicit MomentReader(LocalTime& calendar) : fCalendar(calendar) {}

	LocalMoment Read(int64 when)
	{
		int64 local = 0;
		if (!fCalendar.LocalSeconds(when, &local))
			return LocalMoment();
		// Unsigned: a time before the kept day wraps to a large difference.
		const uint64 second = static_cast<uint64>(local) - static_cast<uint64>(fMidnight);
		if (second >= static_cast<uint64>(kDay))
			return EnterDay(local);
		return LocalMoment{static_cast<int64>(second), fWeekday};
	}

private:
	LocalMoment EnterDay(int64 local)
	{
		const int64 day = LocalTime::DayNumber(local);
		fMidnight = day * kDay;
		fWeekday = LocalTime::Weekday(day);
		return LocalMoment{local - fMidnight, fWeekday};
	}

	LocalTime& fCalendar;
	int64 fMidnight = INT64_MIN;
	int32 fWeekday = 0;
};

ChartColumns with_captions(const char* const* captions, size_t count, bool divisors)
{
	ChartColumns columns;
	columns.values.assign(count, 0);
	if (divisors)
		columns.divisors.assign(count, 1);
	columns.captions.assign(captions, captions + count);
	return columns;
}

// spread_round for seconds beyond the first column's share.
void spread_beyond(std::vector<uint32>& values, size_t column, int64 first, int64 period,
	int64 seconds)
{
	add_seconds(values[column], first);
	seconds -= first;
	// Whole turns round the ring at once: a damaged log's entries can last
	// for decades, one step per hour.
	const int64 ring = period * static_cast<int64>(values.size());
	const int64 turns = seconds >= ring ? seconds / ring : 0;
	if (turns > 0) {
		for (uint32& value : values)
			add_seconds(value, turns * period);
		seconds -= turns * ring;
	}
	while (seconds > 0) {
		column = column + 1 == values.size() ? 0 : column + 1;
		const int64 part = period <= seconds ? period : seconds;
		add_seconds(values[column], part);
		seconds -= part;
	}
}

// Adds seconds to a ring of columns from column on: first to that column,
// then period to each following one, round and round. Inline for the
// common run, which ends within the first column's share.
inline void spread_round(std::vector<uint32>& values, size_t column, int64 first, int64 period,
	int64 seconds)
{
	if (seconds <= 0)
		return;
	if (seconds <= first)
		add_seconds(values[column], seconds);
	else
		spread_beyond(values, column, first, period, seconds);
}

// The 86,400-second periods from since to the present, plus one.
int32 days_until_now(int64 now, int64 since)
{
	return TruncateToInt32(difftime(static_cast<time_t>(now), static_cast<time_t>(since)) / 86400.0
		+ 1.0);
}

// The local date of when; unknown (year 0) when it cannot be found.
ColumnDay day_of(LocalTime& calendar, int64 when)
{
	struct tm fields {};
	if (!calendar.Convert(when, &fields))
		return ColumnDay();
	return ColumnDay{fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday};
}

// The first start of a timeline: entry 0's start, or 0 when there is none.
int64 first_start(const LogHistory& log)
{
	int64 duration;
	return log.GetTimestamp(0, &duration);
}

// The timelines' week origin: the UTC midnight beginning the UTC day that
// lies the first start's local weekday number of days before the first start.
int64 week_origin(LocalTime& calendar, int64 first)
{
	struct tm fields {};
	calendar.Convert(first, &fields);
	const int64 sunday = first - static_cast<int64>(fields.tm_wday) * kDay;
	return sunday - sunday % kDay;
}

int32 column_count(int64 now, int64 origin, int64 first, int32 period)
{
	if (first <= 0)
		return -1;
	return TruncateToInt32((difftime(static_cast<time_t>(now), static_cast<time_t>(first))
		+ static_cast<double>(first - origin)) / period + 1.0);
}

// The column bounds of a timeline whose columns all last period seconds:
// column i runs from bounds[i] to bounds[i + 1].
std::vector<int64> even_bounds(int64 origin, int64 period, int32 count)
{
	std::vector<int64> bounds(static_cast<size_t>(count) + 1);
	for (size_t i = 0; i < bounds.size(); i++)
		bounds[i] = origin + static_cast<int64>(i) * period;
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
	return static_cast<size_t>(std::upper_bound(bounds.begin() + static_cast<std::ptrdiff_t>(low) + 1,
		bounds.begin() + static_cast<std::ptrdiff_t>(high), when) - bounds.begin() - 1);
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
void fill_timeline(const LogHistory& log, const std::vector<int64>& bounds,
	const char* periodName, std::vector<uint32>& values)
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
		// An entry before the origin (the clock set back) has no column.
		if (duration > 0 && start >= origin && Counts(KindOf(log, n - 1))) {
			int64 end = start + duration;
			const int64 left = end - (start > columnsEnd ? start : columnsEnd);
			if (left > 0) {
				PrintOutput("ERROR: %ld secs left and no %s's any more\n", static_cast<long>(left),
					periodName);
				end -= left;
			}
			if (end > start) {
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
		values[i] = clamp_total(totals[i] + static_cast<uint64>(running * (bounds[i + 1] - bounds[i])));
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
	MonthCalendar(int64 firstMonth, int64 lastMonth)
		: fFirstMonth(firstMonth)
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

	// Adds the seconds from start to end, start lying in the given month, to
	// the calendar months: the first share up to the next boundary, then
	// whole months, then the rest.
	void Split(int64 month, int64 start, int64 end, uint64 totals[12]) const
	{
		size_t k = static_cast<size_t>(month - fFirstMonth);
		const int64 next = fBoundaries[k + 1];
		if (end <= next) {
			totals[CalendarMonth(k)] += static_cast<uint64>(end - start);
			return;
		}
		totals[CalendarMonth(k)] += static_cast<uint64>(next - start);
		// The month in which end lies: the last boundary before it.
		const size_t last = static_cast<size_t>(
			std::lower_bound(fBoundaries.begin() + static_cast<std::ptrdiff_t>(k) + 1,
				fBoundaries.end() - 1, end) - fBoundaries.begin()) - 1;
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

namespace {

// value in at least width digits, zeros in front.
char* put_padded(char* text, int64 value, int width)
{
	char digits[24];
	const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
	for (int pad = width - static_cast<int>(end - digits); pad > 0; pad--)
		*text++ = '0';
	for (const char* digit = digits; digit != end; digit++)
		*text++ = *digit;
	return text;
}

} // namespace

std::string CaptionOfDay(const ColumnDay& day)
{
	char text[48];
	char* end = text;
	if (day.year == 0)
		return {};
	if (day.day != 0) {
		end = put_padded(end, day.day, 2);
		*end++ = '.';
	}
	end = put_padded(end, day.month, 2);
	*end++ = '.';
	end = put_padded(end, day.year, day.day != 0 ? 1 : 4);
	return std::string(text, end);
}

std::string IsoDateOfDay(const ColumnDay& day)
{
	if (day.year < 1000 || day.year > 9999)
		return {};
	char text[16];
	char* end = put_padded(text, day.year, 4);
	*end++ = '-';
	end = put_padded(end, day.month, 2);
	if (day.day != 0) {
		*end++ = '-';
		end = put_padded(end, day.day, 2);
	}
	return std::string(text, end);
}

ChartColumns HourProfile(const LogHistory& log)
{
	ChartColumns columns = with_captions(kHourCaptions, 24, true);
	int64 duration = 0;
	MomentReader starts(log.Calendar());
	const int32 entries = log.Entries();
	for (int32 n = 0; n < entries; n++) {
		if (!Counts(KindOf(log, n)))
			continue;
		const LocalMoment start = starts.Read(log.GetTimestamp(n, &duration));
		const int64 left = kHour - start.second % kHour;
		spread_round(columns.values, static_cast<size_t>(start.second / kHour), left, kHour, duration);
	}
	log.GetTm(entries, &duration);
	const int64 first = log.GetTimestamp(0, &duration);
	if (first > 0)
		columns.divisors.assign(24, at_least_one(days_until_now(log.Now(), first)));
	return columns;
}

ChartColumns WeekdayProfile(const LogHistory& log)
{
	ChartColumns columns = with_captions(kWeekdayCaptions, 7, true);
	int64 duration = 0;
	MomentReader starts(log.Calendar());
	const int32 entries = log.Entries();
	for (int32 n = 0; n < entries; n++) {
		if (!Counts(KindOf(log, n)))
			continue;
		const LocalMoment start = starts.Read(log.GetTimestamp(n, &duration));
		spread_round(columns.values, static_cast<size_t>(start.weekday), kDay - start.second, kDay,
			duration);
	}
	log.GetTm(entries, &duration);
	const struct tm* first = log.GetTm(0, &duration);
	if (first != nullptr) {
		// The first start's local day; a Sunday, as its empty fields, when
		// the zone cannot convert it.
		int64 local = 0;
		const int64 firstDay = log.Calendar().LocalSeconds(log.GetFirstTimestamp(), &local)
			? LocalTime::DayNumber(local)
			: kFirstSunday;
		const time_t today = (log.Now() / kDay) * kDay;
		const int32 days = TruncateToInt32(
			difftime(today, static_cast<time_t>(log.GetFirstTimestamp())) / 86400.0 + 1.0);
		// The first start's weekday, then the days before it, backward through
		// the week: each weekday occurs (days - k) / 7 + 1 times.
		for (int32 k = 0; k < 7; k++) {
			columns.divisors[static_cast<size_t>(LocalTime::Weekday(firstDay - k))]
				= at_least_one((static_cast<int64>(days) - k) / 7 + 1);
		}
	}
	return columns;
}

ChartColumns MonthProfile(const LogHistory& log)
{
	ChartColumns columns = with_captions(kMonthCaptions, 12, true);
	// Every boundary is local midnight on the first, found once per month
	// between the first month an entry starts in and the last one it ends
	// in; each entry is split at them in one step. The first pass finds
	// those months, the second converts each start again rather than keep
	// a month per entry: the calendar answers a day it has learnt at once,
	// and a report of a million runs stays within the log's memory.
	int64 duration = 0;
	int64 firstMonth = INT64_MAX;
	int64 lastEnd = INT64_MIN;
	const int32 entries = log.Entries();
	for (int32 n = 0; n < entries; n++) {
		const struct tm* start = log.GetTm(n, &duration);
		if (duration <= 0 || !Counts(KindOf(log, n)))
			continue;
		firstMonth = std::min(firstMonth, month_number(*start));
		lastEnd = std::max(lastEnd, log.GetTimestamp(n, &duration) + duration);
	}
	log.GetTm(entries, &duration);
	if (lastEnd != INT64_MIN) {
		struct tm endFields {};
		log.Calendar().Convert(lastEnd, &endFields);
		const MonthCalendar months(firstMonth, std::max(firstMonth, month_number(endFields)));
		uint64 totals[12] = {};
		struct tm startFields {};
		for (int32 n = 0; n < entries; n++) {
			const int64 start = log.GetTimestamp(n, &duration);
			if (duration <= 0 || !Counts(KindOf(log, n)))
				continue;
			if (!log.Calendar().Convert(start, &startFields))
				startFields = {};
			months.Split(month_number(startFields), start, start + duration, totals);
		}
		for (size_t m = 0; m < 12; m++)
			columns.values[m] = clamp_total(totals[m]);
	}

	const struct tm* firstStart = log.GetTm(0, &duration);
	if (firstStart == nullptr)
		return columns;
	int32 month = firstStart->tm_mon;
	int32 year = firstStart->tm_year + 1900;
	const int32 dayOfMonth = firstStart->tm_mday;
	const int64 days = days_until_now(log.Now(), log.GetFirstTimestamp());

	// The days of each month from the day after the first start to the
	// present, summed over the years.
	int64 counts[12] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
	counts[month] = LocalTime::DaysInMonth(year, month) - dayOfMonth;
	int64 rest = days - counts[month];
	while (rest > 0) {
		if (++month > 11) {
			month = 0;
			year++;
		}
		const int32 length = LocalTime::DaysInMonth(year, month);
		counts[month] += length;
		rest -= length;
	}
	if (rest < 0)
		counts[month] += rest;
	for (size_t m = 0; m < 12; m++)
		columns.divisors[m] = at_least_one(counts[m]);
	return columns;
}

ChartColumns RunLengths(const LogHistory& log)
{
	ChartColumns columns = with_captions(kRunLengthCaptions, 12, false);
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
	const char* const captions[] = {"crash", "shutdown"};
	ChartColumns columns = with_captions(captions, kShutdownColumnCount, true);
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

int32 DayColumnCount(const LogHistory& log)
{
	const int64 first = first_start(log);
	return column_count(log.Now(), first - first % kDay, first, kDay);
}

int32 WeekColumnCount(const LogHistory& log)
{
	const int64 first = first_start(log);
	return first <= 0 ? -1 : column_count(log.Now(), week_origin(log.Calendar(), first), first, kWeek);
}

ChartColumns DayTimeline(const LogHistory& log, int32 count)
{
	LocalTime& calendar = log.Calendar();
	return timeline(log, count, "day",
		[count](int64 first) { return even_bounds(first - first % kDay, kDay, count); },
		// Caption i is the local date i days after the first start, so around
		// a change of the clock two neighbours can show the same date or skip
		// one.
		[&calendar](int64 first, const std::vector<int64>&, int32 i) {
			return day_of(calendar, first + static_cast<int64>(i) * kDay);
		});
}

ChartColumns WeekTimeline(const LogHistory& log, int32 count)
{
	LocalTime& calendar = log.Calendar();
	return timeline(log, count, "week",
		[count, &calendar](int64 first) {
			return even_bounds(week_origin(calendar, first), kWeek, count);
		},
		[&calendar](int64, const std::vector<int64>& bounds, int32 i) {
			return day_of(calendar, bounds[static_cast<size_t>(i)]);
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
	const int64 months = month_of(calendar, log.Now()) - month_of(calendar, first) + 1;
	return months > INT32_MAX ? INT32_MAX : static_cast<int32>(months);
}

ChartColumns MonthTimeline(const LogHistory& log, int32 count)
{
	// The months' real lengths, from the calendar in the local zone.
	LocalTime& calendar = log.Calendar();
	return timeline(log, count, "month",
		[count, &calendar](int64 first) {
			const int64 origin = month_of(calendar, first);
			std::vector<int64> bounds(static_cast<size_t>(count) + 1);
			for (size_t i = 0; i < bounds.size(); i++)
				bounds[i] = month_start(origin + static_cast<int64>(i));
			return bounds;
		},
		[&calendar](int64, const std::vector<int64>& bounds, int32 i) {
			const int64 month = month_of(calendar, bounds[static_cast<size_t>(i)]);
			return ColumnDay{static_cast<int32>(month / 12 + 1900), static_cast<int32>(month % 12 + 1),
				0};
		});
}
