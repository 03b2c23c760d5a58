/*
 * Turns one column of a chart reading into a sentence. ColumnToolTip checks the index and hands
 * over to the tip function named by the reading's row in kChartSlots, or falls back to caption,
 * label and unit. The tip functions name the column by its index, its first day or its caption and
 * add the value in words through the small helpers. They index chart.columns unchecked, so a
 * direct caller must pass an i that the chart has. No state is kept between calls.
 */
#include "ColumnTips.h"

#include <chrono>
#include <cstdio>
#include <numeric>

#include "DateText.h"
#include "FigureText.h"
#include "TimeUnits.h"

namespace {

const char* const kWeekdays[]
	= {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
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
	// Reached when every column is empty; without it the division below would be by zero.
	if (total <= 0)
		return "0 %";
	// Integer rounding, halves up: 23 of 600 gives (4600 + 600) / 1200 = 4, while 1 of 300 gives
	// 500 / 600 = 0 and becomes "under 1 %" below.
	const int64 percent = (count * 200 + total) / (total * 2);
	if (percent == 0 && count > 0)
		return "under 1 %";
	return std::to_string(percent) + " %";
}

std::string share_of_all(int64 count, int64 total)
{
	return percent_of(count, total) + " of all";
}

std::string date_text(std::chrono::year_month_day day)
{
	return DayDateText(static_cast<int>(day.year()), static_cast<unsigned>(day.month()),
		static_cast<unsigned>(day.day()));
}

// A timeline column's first day; false when it has none.
bool first_day(const ColumnReading& column, std::chrono::year_month_day* day)
{
	using namespace std::chrono;
	if (column.day.year == 0)
		return false;
	*day = year_month_day(year(column.day.year), month(static_cast<unsigned>(column.day.month)),
		std::chrono::day(static_cast<unsigned>(column.day.day > 0 ? column.day.day : 1)));
	// A date that does not exist also answers false, though it has been written to day;
	// timeline_tip then shows the caption instead.
	return day->ok();
}

// "<period>: 40 h 12 min run", the period as period() says it from the
// column's first day.
template<typename Period>
std::string timeline_tip(const WindowReading& chart, size_t i, Period period)
{
	const ColumnReading& column = chart.columns[i];
	std::chrono::year_month_day first;
	const std::string when = first_day(column, &first) ? period(first) : column.caption;
	return when + ": " + SpokenDuration(column.quantity) + " run";
}

std::string average_per_day(const ColumnReading& column)
{
	return SpokenDuration(column.quantity) + " per day on average, ";
}

int64 column_total(const WindowReading& chart)
{
	// The type of the start value is the type of the sum, so a plain 0 would cut it to int.
	return std::accumulate(chart.columns.begin(), chart.columns.end(), int64{0},
		[](int64 sum, const ColumnReading& column) { return sum + column.quantity; });
}

} // namespace

std::string HourOfDayTip(const WindowReading& chart, size_t i)
{
	const ColumnReading& column = chart.columns[i];
	char hours[32];
	// Both hours wrap at 24, so column 23 reads "23:00 to 00:00".
	std::snprintf(hours, sizeof hours, "%02zu:00 to %02zu:00", i % 24, (i + 1) % 24);
	return hours + (": " + average_per_day(column)) + counted(column.divisor, "day", "days");
}

std::string WeekdayTip(const WindowReading& chart, size_t i)
{
	const ColumnReading& column = chart.columns[i];
	const std::string name = kWeekdays[i % 7];
	return name + ": " + average_per_day(column) + std::to_string(column.divisor) + " " + name
		+ (column.divisor == 1 ? "" : "s");
}

std::string MonthOfYearTip(const WindowReading& chart, size_t i)
{
	const ColumnReading& column = chart.columns[i];
	const std::string name = kMonths[i % 12];
	return name + ": " + average_per_day(column) + counted(column.divisor, "day", "days") + " of "
		+ name;
}

std::string RunLengthTip(const WindowReading& chart, size_t i)
{
	const ColumnReading& column = chart.columns[i];
	// Each share is rounded by itself, so the shares of a chart need not add up to 100.
	return std::string(kRunLengths[i % 12]) + ": " + counted(column.quantity, "run", "runs") + ", "
		+ share_of_all(column.quantity, column_total(chart));
}

std::string EndKindTip(const WindowReading& chart, size_t i)
{
	const ColumnReading& column = chart.columns[i];
	return column.caption + ": " + counted(column.quantity, "run", "runs") + ", "
		+ share_of_all(column.quantity, column_total(chart));
}

std::string DayColumnTip(const WindowReading& chart, size_t i)
{
	return timeline_tip(chart, i, [](std::chrono::year_month_day first) {
		using namespace std::chrono;
		// c_encoding numbers Sunday 0, as kWeekdays is ordered. sys_days serves as a plain day
		// count here: no time zone enters, so the local date cannot shift.
		return std::string(kWeekdays[weekday(sys_days(first)).c_encoding()]) + " "
			+ date_text(first);
	});
}

std::string WeekColumnTip(const WindowReading& chart, size_t i)
{
	return timeline_tip(chart, i, [](std::chrono::year_month_day first) {
		using namespace std::chrono;
		// The week's last day is included, hence 6 and not 7. Adding to sys_days carries over the
		// month's end: 30.11.2026 gives 06.12.2026.
		return date_text(first) + " to " + date_text(year_month_day(sys_days(first) + days(6)));
	});
}

std::string MonthColumnTip(const WindowReading& chart, size_t i)
{
	return timeline_tip(chart, i, [](std::chrono::year_month_day first) {
		using namespace std::chrono;
		// The last day follows the year too: February 2000 ends on 29.02.2000.
		return date_text(first) + " to "
			+ date_text(
				year_month_day(year_month_day_last(first.year(), month_day_last(first.month()))));
	});
}

// "6.1.0-10: 1 crash in 2 boots, crash rate 50 %, first boot 01.01.2000
// 01:00, last boot 02.01.2000 00:00"
std::string KernelCrashTip(const WindowReading& chart, size_t i)
{
	// Here value holds the crashes, and the rate is taken of this column's own boots, not of the
	// whole chart.
	const ColumnReading& column = chart.columns[i];
	return column.caption + ": " + counted(column.value, "crash", "crashes") + " in "
		+ counted(column.boots, "boot", "boots") + ", crash rate "
		+ percent_of(column.value, column.boots) + ", first boot "
		+ LocalMinuteText(column.firstBoot) + ", last boot " + LocalMinuteText(column.lastBoot);
}

std::string ColumnToolTip(const WindowReading& chart, size_t i)
{
	if (i >= chart.columns.size())
		return {};
	// The order of the tests matters: the slot is known to be in range before it indexes
	// kChartSlots, and the descriptor to be non-null before its tip is called. A slot whose kind
	// differs from the reading's is not used.
	const bool ofRow = chart.slot >= 0 && chart.slot < kWindowSlotCount
		&& kChartSlots[chart.slot].kind == chart.kind && kChartSlots[chart.slot].chart != nullptr;
	if (ofRow)
		return kChartSlots[chart.slot].chart->tip(chart, i);
	// A chart of no row says its value as its label does.
	const ColumnReading& column = chart.columns[i];
	return column.caption + ": " + column.label + " " + UnitName(chart.unit);
}
