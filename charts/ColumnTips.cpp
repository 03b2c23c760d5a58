#include "ColumnTips.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <numeric>

#include "DecimalText.h"

namespace {

const char* const kWeekdays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday",
	"Friday", "Saturday"};
const char* const kMonths[] = {"January", "February", "March", "April", "May", "June", "July",
	"August", "September", "October", "November", "December"};
// The run-length classes, in the order of the chart's columns.
const char* const kRunLengths[] = {"under 1 minute", "1 to 5 minutes", "5 to 15 minutes",
	"15 to 30 minutes", "30 minutes to 1 hour", "1 to 2 hours", "2 to 6 hours", "6 to 12 hours",
	"12 hours to 1 day", "1 to 3 days", "3 days to 1 week", "1 week or more"};

std::string counted(int64 count, const char* one, const char* many)
{
	return std::to_string(count) + " " + (count == 1 ? one : many);
}

// "4 %", rounded; a share that rounds to 0 but is not nothing is "under 1 %".
std::string percent_of(int64 count, int64 total)
{
	if (total <= 0)
		return "0 %";
	const int64 percent = (count * 200 + total) / (total * 2);
	if (percent == 0 && count > 0)
		return "under 1 %";
	return std::to_string(percent) + " %";
}

std::string share_of_all(int64 count, int64 total)
{
	return percent_of(count, total) + " of all";
}

// "DD.MM.YYYY": a day timeline has a tooltip a day, made by the thousand.
std::string date_text(std::chrono::year_month_day day)
{
	char text[32];
	char* end = PutDigits(text, static_cast<unsigned>(day.day()), 2);
	*end++ = '.';
	end = PutDigits(end, static_cast<unsigned>(day.month()), 2);
	*end++ = '.';
	end = std::to_chars(end, text + sizeof text, static_cast<int>(day.year())).ptr;
	return std::string(text, end);
}

// The number of the count digits at text; false when one is no digit.
bool read_digits(const char* text, int count, unsigned* value)
{
	*value = 0;
	for (int i = 0; i < count; i++) {
		if (text[i] < '0' || text[i] > '9')
			return false;
		*value = *value * 10 + static_cast<unsigned>(text[i] - '0');
	}
	return true;
}

// A timeline column's first day from its ISO date ("YYYY-MM-DD", a month
// "YYYY-MM"); false when it has none.
bool parse_date(const std::string& iso, std::chrono::year_month_day* day)
{
	unsigned year = 0;
	unsigned month = 0;
	unsigned dayOfMonth = 1;
	if (iso.size() < 7 || iso[4] != '-' || !read_digits(iso.data(), 4, &year)
		|| !read_digits(iso.data() + 5, 2, &month))
		return false;
	if (iso.size() >= 10 && (iso[7] != '-' || !read_digits(iso.data() + 8, 2, &dayOfMonth)))
		return false;
	*day = std::chrono::year_month_day(std::chrono::year(static_cast<int>(year)),
		std::chrono::month(month), std::chrono::day(dayOfMonth));
	return day->ok();
}

std::string timeline_period(const WindowReading& chart, const ColumnReading& column)
{
	using namespace std::chrono;
	year_month_day first;
	if (!parse_date(column.date, &first))
		return column.caption;
	if (chart.kind == KIND_ENDLESS_DAY) {
		return std::string(kWeekdays[weekday(sys_days(first)).c_encoding()]) + " "
			+ date_text(first);
	}
	const year_month_day last = chart.kind == KIND_ENDLESS_WEEK
		? year_month_day(sys_days(first) + days(6))
		: year_month_day(year_month_day_last(first.year(), month_day_last(first.month())));
	return date_text(first) + " to " + date_text(last);
}

// "DD.MM.YYYY HH:MM" in the local time zone; empty where it has none.
std::string local_minute_text(int64 when)
{
	const time_t t = static_cast<time_t>(when);
	struct tm fields {};
	if (localtime_r(&t, &fields) == nullptr)
		return {};
	using namespace std::chrono;
	char clock[16];
	std::snprintf(clock, sizeof clock, " %02d:%02d", fields.tm_hour % 100, fields.tm_min % 100);
	return date_text(year_month_day(year(fields.tm_year + 1900),
			   month(static_cast<unsigned>(fields.tm_mon + 1)),
			   day(static_cast<unsigned>(fields.tm_mday))))
		+ clock;
}

// "6.1.0-10: 1 crash in 2 boots, crash rate 50 %, first boot 01.01.2000
// 01:00, last boot 02.01.2000 00:00"
std::string kernel_tip(const ColumnReading& column)
{
	return column.caption + ": " + counted(column.value, "crash", "crashes") + " in "
		+ counted(column.boots, "boot", "boots") + ", crash rate "
		+ percent_of(column.value, column.boots) + ", first boot "
		+ local_minute_text(column.firstBoot) + ", last boot "
		+ local_minute_text(column.lastBoot);
}

int64 column_total(const WindowReading& chart)
{
	return std::accumulate(chart.columns.begin(), chart.columns.end(), int64{0},
		[](int64 sum, const ColumnReading& column) { return sum + column.quantity; });
}

} // namespace

std::string SpokenDuration(int64 seconds)
{
	if (seconds < 0)
		seconds = 0;
	const int64 hours = seconds / 3600;
	const int64 minutes = seconds % 3600 / 60;
	// The smaller unit only where it is not 0.
	auto then = [](int64 value, const char* unit) {
		return value > 0 ? " " + std::to_string(value) + " " + unit : std::string();
	};
	if (hours > 0)
		return std::to_string(hours) + " h" + then(minutes, "min");
	if (minutes > 0)
		return std::to_string(minutes) + " min" + then(seconds % 60, "s");
	return std::to_string(seconds) + " s";
}

std::string ColumnToolTip(const WindowReading& chart, size_t i)
{
	if (i >= chart.columns.size())
		return {};
	const ColumnReading& column = chart.columns[i];
	const std::string average = SpokenDuration(column.quantity) + " per day on average, ";
	switch (chart.kind) {
		case KIND_MINUTES_DAY: {
			char hours[32];
			std::snprintf(hours, sizeof hours, "%02zu:00 to %02zu:00", i % 24, (i + 1) % 24);
			return hours + (": " + average) + counted(column.divisor, "day", "days");
		}
		case KIND_HOURS_WEEK: {
			const std::string name = kWeekdays[i % 7];
			return name + ": " + average + std::to_string(column.divisor) + " " + name
				+ (column.divisor == 1 ? "" : "s");
		}
		case KIND_HOURS_YEAR: {
			const std::string name = kMonths[i % 12];
			return name + ": " + average + counted(column.divisor, "day", "days") + " of " + name;
		}
		case KIND_AVERAGE_RUNTIME:
			return std::string(kRunLengths[i % 12]) + ": " + counted(column.quantity, "run", "runs")
				+ ", " + share_of_all(column.quantity, column_total(chart));
		case KIND_KERNEL_CRASHES:
			return kernel_tip(column);
		case KIND_SHUTDOWN_REASONS:
			return column.caption + ": " + counted(column.quantity, "run", "runs") + ", "
				+ share_of_all(column.quantity, column_total(chart));
		default:
			break;
	}
	if (chart.role == WindowRole::Timeline)
		return timeline_period(chart, column) + ": " + SpokenDuration(column.quantity) + " run";
	return column.caption + ": " + column.label + " " + chart.unit;
}
