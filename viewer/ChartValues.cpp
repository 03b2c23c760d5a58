#include "ChartValues.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "Truncate.h"
#include "myLogfile.h"

namespace {

const int32 kHour = 3600;
const int32 kDay = 86400;
const int32 kWeek = 604800;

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
const int32 kMonthLengths[2][12] = {
	{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
	{31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
};

// A chart shows value / divisor as signed numbers: a column total stops at
// the largest one rather than wrap around on a damaged log.
void add_seconds(uint32& total, int32 seconds)
{
	const uint64 sum = static_cast<uint64>(total) + static_cast<uint32>(seconds);
	total = sum > INT32_MAX ? INT32_MAX : static_cast<uint32>(sum);
}

// The chart divides by each divisor: a count below 1 (the clock set back
// after the log began) is shown as 1.
uint32 at_least_one(int64 count)
{
	return count < 1 ? 1 : count > INT32_MAX ? INT32_MAX : static_cast<uint32>(count);
}

ChartColumns with_captions(const char* const* captions, size_t count, bool divisors)
{
	ChartColumns columns;
	columns.values.assign(count, 0);
	if (divisors)
		columns.divisors.assign(count, 1);
	columns.captions.assign(captions, captions + count);
	return columns;
}

// Adds seconds to the columns from column on: first to that column, then
// period to each following one. With wrap the columns form a ring; without,
// answers the seconds left when the columns run out (0 when all were placed).
int32 spread(std::vector<uint32>& values, size_t column, int32 first, int32 period,
	int32 seconds, bool wrap)
{
	int32 limit = first;
	while (seconds > 0) {
		if (column >= values.size()) {
			if (!wrap)
				return seconds;
			column = 0;
		}
		// Whole turns round the ring at once: a damaged log's entries can
		// last for decades, one step per hour.
		const int64 ring = static_cast<int64>(period) * static_cast<int64>(values.size());
		if (wrap && limit == period && seconds >= ring) {
			const int64 turns = seconds / ring;
			for (uint32& value : values)
				add_seconds(value, static_cast<int32>(turns * period));
			seconds -= static_cast<int32>(turns * ring);
			continue;
		}
		const int32 share = limit <= seconds ? limit : seconds;
		add_seconds(values[column], share);
		seconds -= share;
		column++;
		limit = period;
	}
	return 0;
}

// The 86,400-second periods from since to the present, plus one.
int32 days_until_now(time_t since)
{
	return TruncateToInt32(difftime(time(nullptr), since) / 86400.0 + 1.0);
}

std::string date_caption(time_t when)
{
	struct tm fields {};
	char buffer[11] = "";
	if (localtime_r(&when, &fields) == nullptr
		|| strftime(buffer, sizeof buffer, "%d.%m.%Y", &fields) == 0)
		buffer[0] = '\0';
	return buffer;
}

// The first start of a timeline: entry 0's start, or 0 when there is none.
time_t first_start(const myLogfile& log)
{
	int32 duration;
	return log.GetTimestamp(0, &duration);
}

// The timelines' week origin: the UTC midnight beginning the UTC day that
// lies the first start's local weekday number of days before the first start.
time_t week_origin(time_t first)
{
	struct tm fields {};
	localtime_r(&first, &fields);
	const time_t sunday = first - static_cast<time_t>(fields.tm_wday) * kDay;
	return sunday - sunday % kDay;
}

int32 column_count(time_t origin, time_t first, int32 period)
{
	if (first <= 0)
		return -1;
	return TruncateToInt32((difftime(time(nullptr), first) + static_cast<double>(first - origin))
		/ period + 1.0);
}

// Spreads every entry from its period on over consecutive periods of the
// timeline whose column 0 begins at origin.
// periodName names the period in the line about seconds that find no column.
void fill_timeline(const myLogfile& log, time_t origin, int32 period, const char* periodName,
	std::vector<uint32>& values)
{
	int32 duration = 0;
	time_t start = log.GetTimestamp(0, &duration);
	for (int32 n = 1; start > 0; n++) {
		// An entry before the origin (the clock set back) has no column.
		if (duration > 0 && start >= origin) {
			const time_t offset = start - origin;
			const int32 left = spread(values, static_cast<size_t>(offset / period),
				period - static_cast<int32>(offset % period), period, duration, false);
			if (left > 0)
				printf("ERROR: %ld secs left and no %s's any more\n", static_cast<long>(left),
					periodName);
		}
		start = log.GetTimestamp(n, &duration);
	}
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

bool IsLeapYear(int32 year)
{
	return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

ChartColumns HourProfile(const myLogfile& log)
{
	ChartColumns columns = with_captions(kHourCaptions, 24, true);
	int32 duration = 0;
	for (int32 n = 0;; n++) {
		const struct tm* start = log.GetTm(n, &duration);
		if (start == nullptr)
			break;
		const int32 left = kHour - (start->tm_min * 60 + start->tm_sec);
		spread(columns.values, static_cast<size_t>(start->tm_hour), left, kHour, duration, true);
	}
	const time_t first = log.GetTimestamp(0, &duration);
	if (first > 0)
		columns.divisors.assign(24, at_least_one(days_until_now(first)));
	return columns;
}

ChartColumns WeekdayProfile(const myLogfile& log)
{
	ChartColumns columns = with_captions(kWeekdayCaptions, 7, true);
	int32 duration = 0;
	for (int32 n = 0;; n++) {
		const struct tm* start = log.GetTm(n, &duration);
		if (start == nullptr)
			break;
		const int32 left = kDay - (start->tm_hour * 3600 + start->tm_min * 60 + start->tm_sec);
		spread(columns.values, static_cast<size_t>(start->tm_wday), left, kDay, duration, true);
	}
	const struct tm* first = log.GetTm(0, &duration);
	if (first != nullptr) {
		int32 weekday = first->tm_wday;
		const time_t today = (time(nullptr) / kDay) * kDay;
		const int32 days = TruncateToInt32(difftime(today, log.GetFirstTimestamp()) / 86400.0 + 1.0);
		// The first start's weekday, then the days before it, backward through
		// the week: each weekday occurs (days - k) / 7 + 1 times.
		for (int32 k = 0; k < 7; k++) {
			columns.divisors[static_cast<size_t>(weekday)]
				= at_least_one((static_cast<int64>(days) - k) / 7 + 1);
			weekday = weekday == 0 ? 6 : weekday - 1;
		}
	}
	return columns;
}

ChartColumns MonthProfile(const myLogfile& log)
{
	ChartColumns columns = with_captions(kMonthCaptions, 12, true);
	int32 duration = 0;
	struct tm monthStart {};
	for (int32 n = 0;; n++) {
		struct tm* start = log.GetTm(n, &duration);
		if (start == nullptr)
			break;
		monthStart.tm_mon = start->tm_mon;
		monthStart.tm_year = start->tm_year;
		time_t previous = mktime(start);
		while (duration > 0) {
			const int32 month = monthStart.tm_mon;
			monthStart.tm_mon = month + 1;
			if (monthStart.tm_mon > 11) {
				monthStart.tm_mon = 0;
				monthStart.tm_year++;
			}
			// Every boundary is local midnight on the first: the day, the
			// time and the daylight-saving flag of the previous normalisation
			// would carry an hour's shift into every later month.
			monthStart.tm_mday = 1;
			monthStart.tm_hour = 0;
			monthStart.tm_min = 0;
			monthStart.tm_sec = 0;
			monthStart.tm_isdst = -1;
			const time_t boundary = mktime(&monthStart);
			int32 share = TruncateToInt32(difftime(boundary, previous));
			previous = boundary;
			if (share > duration)
				share = duration;
			duration -= share;
			add_seconds(columns.values[static_cast<size_t>(month)], share);
		}
	}

	const struct tm* firstStart = log.GetTm(0, &duration);
	if (firstStart == nullptr)
		return columns;
	int32 month = firstStart->tm_mon;
	int32 year = firstStart->tm_year + 1900;
	const int32 dayOfMonth = firstStart->tm_mday;
	const int64 days = days_until_now(log.GetFirstTimestamp());

	// The days of each month from the day after the first start to the
	// present, summed over the years.
	int64 counts[12] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
	counts[month] = kMonthLengths[IsLeapYear(year)][month] - dayOfMonth;
	int64 rest = days - counts[month];
	while (rest > 0) {
		if (++month > 11) {
			month = 0;
			year++;
		}
		const int32 length = kMonthLengths[IsLeapYear(year)][month];
		counts[month] += length;
		rest -= length;
	}
	if (rest < 0)
		counts[month] += rest;
	for (size_t m = 0; m < 12; m++)
		columns.divisors[m] = at_least_one(counts[m]);
	return columns;
}

ChartColumns RunLengths(const myLogfile& log)
{
	ChartColumns columns = with_captions(kRunLengthCaptions, 12, false);
	int32 duration = 0;
	for (int32 n = 0; log.GetTm(n, &duration) != nullptr; n++) {
		size_t column = 0;
		while (column < 11 && duration > kRunLengthLimits[column])
			column++;
		columns.values[column]++;
	}
	return columns;
}

ChartColumns ShutdownReasons(const myLogfile& log)
{
	const char* const captions[] = {"crash", "shutdown"};
	ChartColumns columns = with_captions(captions, kShutdownColumnCount, true);
	for (int32 n = 0;; n++) {
		const int32 kind = log.GetShutdown(n);
		if (kind < 0)
			break;
		if (kind == LOG_CRASH)
			columns.values[kCrashColumn]++;
		else if (kind == LOG_SHUTDOWN)
			columns.values[kShutdownColumn]++;
	}
	return columns;
}

int32 DayColumnCount(const myLogfile& log)
{
	const time_t first = first_start(log);
	return column_count(first - first % kDay, first, kDay);
}

int32 WeekColumnCount(const myLogfile& log)
{
	const time_t first = first_start(log);
	return first <= 0 ? -1 : column_count(week_origin(first), first, kWeek);
}

ChartColumns DayTimeline(const myLogfile& log, int32 count)
{
	ChartColumns columns;
	const time_t first = first_start(log);
	if (count <= 0 || first <= 0)
		return columns;
	columns.values.assign(static_cast<size_t>(count), 0);
	columns.captions.reserve(static_cast<size_t>(count));
	// Caption i is the local date i days after the first start, so around a
	// change of the clock two neighbours can show the same date or skip one.
	for (int32 i = 0; i < count; i++)
		columns.captions.push_back(date_caption(first + static_cast<time_t>(i) * kDay));
	fill_timeline(log, first - first % kDay, kDay, "day", columns.values);
	return columns;
}

ChartColumns WeekTimeline(const myLogfile& log, int32 count)
{
	ChartColumns columns;
	const time_t first = first_start(log);
	if (count <= 0 || first <= 0)
		return columns;
	const time_t origin = week_origin(first);
	columns.values.assign(static_cast<size_t>(count), 0);
	columns.captions.reserve(static_cast<size_t>(count));
	for (int32 i = 0; i < count; i++)
		columns.captions.push_back(date_caption(origin + static_cast<time_t>(i) * kWeek));
	fill_timeline(log, origin, kWeek, "week", columns.values);
	return columns;
}

namespace {

// The local calendar month of when, counted in months since year 0.
int64 month_number(time_t when)
{
	struct tm fields {};
	localtime_r(&when, &fields);
	return (static_cast<int64>(fields.tm_year) + 1900) * 12 + fields.tm_mon;
}

// Local midnight beginning the first day of month number month.
time_t month_start(int64 month)
{
	struct tm fields {};
	fields.tm_year = static_cast<int>(month / 12 - 1900);
	fields.tm_mon = static_cast<int>(month % 12);
	fields.tm_mday = 1;
	fields.tm_isdst = -1;
	return mktime(&fields);
}

} // namespace

int32 MonthColumnCount(const myLogfile& log)
{
	const time_t first = first_start(log);
	if (first <= 0)
		return -1;
	const int64 months = month_number(time(nullptr)) - month_number(first) + 1;
	return months > INT32_MAX ? INT32_MAX : static_cast<int32>(months);
}

ChartColumns MonthTimeline(const myLogfile& log, int32 count)
{
	ChartColumns columns;
	const time_t first = first_start(log);
	if (count <= 0 || first <= 0)
		return columns;
	const int64 origin = month_number(first);
	// Column i runs from bounds[i] to bounds[i + 1]: the months' real lengths.
	std::vector<time_t> bounds(static_cast<size_t>(count) + 1);
	columns.values.assign(static_cast<size_t>(count), 0);
	columns.captions.reserve(static_cast<size_t>(count));
	for (int32 i = 0; i <= count; i++) {
		bounds[i] = month_start(origin + i);
		if (i == count)
			break;
		char caption[16];
		snprintf(caption, sizeof caption, "%02d.%04d", static_cast<int>((origin + i) % 12 + 1),
			static_cast<int>((origin + i) / 12));
		columns.captions.push_back(caption);
	}

	int32 duration = 0;
	time_t start = log.GetTimestamp(0, &duration);
	for (int32 n = 1; start > 0; n++) {
		// An entry before the first month (the clock set back) has no column.
		if (duration > 0 && start >= bounds[0]) {
			size_t i = static_cast<size_t>(
				std::upper_bound(bounds.begin(), bounds.end(), start) - bounds.begin() - 1);
			time_t at = start;
			int32 left = duration;
			while (left > 0 && i < static_cast<size_t>(count)) {
				const time_t room = bounds[i + 1] - at;
				const int32 share = room < left ? static_cast<int32>(room) : left;
				add_seconds(columns.values[i], share);
				at += share;
				left -= share;
				i++;
			}
			if (left > 0)
				printf("ERROR: %ld secs left and no month's any more\n", static_cast<long>(left));
		}
		start = log.GetTimestamp(n, &duration);
	}
	return columns;
}
