// Arbitrary bytes as the log: loads them, asks every query about every entry
// and about entries that do not exist, computes every chart of the slot
// table, builds one of its windows offscreen, and checks what comes out
// against what the bytes say.
//
// Input: 8 bytes of the present (little-endian), 1 byte of options (bits 0-2
// the time zone, bits 3-7 modulo the slot count the window built, bits 6-7
// text buffer sizes), then the log file. A shorter input reads as padded
// with zeros.
#include <Application.h>
#include <algorithm>
#include <array>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "BalkenWin.h"
#include "ChartModel.h"
#include "ChartValues.h"
#include "DamagedMark.h"
#include "FixedTime.h"
#include "FuzzCheck.h"
#include "KitTesting.h"
#include "ListView.h"
#include "LocalCalendarReference.h"
#include "LogHistory.h"
#include "LogLines.h"
#include "LogRepair.h"
#include "LogWin.h"
#include "StatistikView.h"
#include "TempDir.h"
#include "WindowSlots.h"
#include "myLogfile.h"

namespace {

using namespace local_reference;

// The latest second the kernel's real-time clock can be set to.
constexpr int64 kClockLimit = INT64_MAX / 1000000000;

const int32 kDay = 86400;
const int32 kWeek = 604800;

// Zones with daylight saving, half-hour and quarter-hour offsets, a change of
// the clock at midnight and a day left out.
const char* const kZones[8] = {"UTC", "Europe/Berlin", "America/St_Johns", "Australia/Lord_Howe",
	"Asia/Kathmandu", "America/Sao_Paulo", "Pacific/Apia", "Pacific/Kiritimati"};

// The timelines are computed with at most this many columns. The windows
// themselves ask for the full count; a timeline with fewer columns than
// counted drops what lies after its last one, which is checked here too.
constexpr int32 kTimelineColumns = 2048;
// A timeline window is built only up to this many columns: two views a
// column make a window of thousands slow to build for every input.
constexpr int32 kWindowColumns = 256;

class FuzzApp : public BApplication {
public:
	FuzzApp() : BApplication("application/x-vnd.qz-uptraq-test") {}
};

struct Record {
	uint32 time;
	// The kind byte and the three reserved bytes as on disk.
	uint8 bytes[4];

	int8 Kind() const { return static_cast<int8>(bytes[0]); }
	bool ReservedZero() const { return bytes[1] == 0 && bytes[2] == 0 && bytes[3] == 0; }
	// One this program writes: a known kind, reserved bytes zero but for the
	// repair's mark in the first.
	bool Written() const
	{
		return bytes[0] <= LOG_CRASH && (bytes[1] == 0 || bytes[1] == kRepairMark) && bytes[2] == 0
			&& bytes[3] == 0;
	}
	// A start as the daemon writes it; an end as it writes it.
	bool PlainStart() const { return bytes[0] == LOG_START && ReservedZero(); }
	bool PlainEnd() const
	{
		return (bytes[0] == LOG_SHUTDOWN || bytes[0] == LOG_CRASH) && ReservedZero();
	}
};

uint32 get_uint32(const uint8* bytes)
{
	uint32 value = 0;
	for (int i = 3; i >= 0; i--)
		value = value << 8 | bytes[i];
	return value;
}

int64 floor_div(int64 value, int64 divisor)
{
	return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor);
}

uint32 clamp_int32(uint64 value)
{
	return value > INT32_MAX ? INT32_MAX : static_cast<uint32>(value);
}

std::string date_part(time_t when)
{
	struct tm fields {};
	CHECK(localtime_r(&when, &fields) != nullptr);
	char text[64];
	snprintf(text, sizeof text, "%02d.%02d.%04d %02d:%02d:%02d - ", fields.tm_mday,
		fields.tm_mon + 1, fields.tm_year + 1900, fields.tm_hour, fields.tm_min, fields.tm_sec);
	return text;
}

std::string day_caption(int64 day)
{
	const std::chrono::year_month_day date{std::chrono::sys_days(std::chrono::days(day))};
	char text[32];
	snprintf(text, sizeof text, "%02u.%02u.%04d", unsigned(date.day()), unsigned(date.month()),
		int(date.year()));
	return text;
}

// The zone's offset at every moment from 1970 to past the clock's limit, as
// localtime_r() gives it: probed every six hours, each change found to the
// second. Found once a zone: the stretches between changes let a run of
// centuries be placed in the local calendar in a few steps.
struct ZoneOffsets {
	// The moments of change, ascending; offsets[j] holds from at[j - 1] on
	// (offsets[0] before at[0]).
	std::vector<int64> at;
	std::vector<int64> offsets;
};

int64 offset_at(int64 t)
{
	return LocalFields(t).tm_gmtoff;
}

ZoneOffsets find_offsets()
{
	const int64 kProbe = 6 * 3600;
	ZoneOffsets zone;
	zone.offsets.push_back(offset_at(0));
	for (int64 t = 0; t < kClockLimit + kProbe;) {
		const int64 next = t + kProbe;
		while (offset_at(next) != zone.offsets.back()) {
			int64 same = t;
			int64 changed = next;
			while (changed - same > 1) {
				const int64 middle = same + (changed - same) / 2;
				(offset_at(middle) == zone.offsets.back() ? same : changed) = middle;
			}
			zone.at.push_back(changed);
			zone.offsets.push_back(offset_at(changed));
			t = changed;
		}
		t = next;
	}
	return zone;
}

const ZoneOffsets* sZone = nullptr;

// Calls local(a, b) for each stretch of [from, to) at one offset, with the
// local clock's seconds (since its 1970-01-01 00:00) at its ends.
template<typename Local>
void for_each_stretch(int64 from, int64 to, Local&& local)
{
	size_t j = static_cast<size_t>(
		std::upper_bound(sZone->at.begin(), sZone->at.end(), from) - sZone->at.begin());
	for (int64 a = from; a < to; j++) {
		const int64 b = j < sZone->at.size() ? std::min(to, sZone->at[j]) : to;
		local(a + sZone->offsets[j], b + sZone->offsets[j]);
		a = b;
	}
}

// The moments at which the local days origin + i * days begin, i from 0 to
// columns: the first moment the clock shows that day or a later one (its
// midnight; where the clock jumps over midnight, the jump). Where the clock
// goes back over midnight, the hour it shows again belongs to the day begun.
std::vector<int64> day_starts(int64 origin, int64 days, int32 columns)
{
	std::vector<int64> starts;
	size_t j = 0;
	for (int64 i = 0; i <= columns; i++) {
		const int64 midnight = (origin + i * days) * kDay;
		// The first stretch whose local end lies after that midnight.
		while (j < sZone->at.size() && sZone->at[j] + sZone->offsets[j] <= midnight)
			j++;
		const int64 stretchStart = j == 0 ? INT64_MIN / 4 : sZone->at[j - 1];
		starts.push_back(std::max(stretchStart, midnight - sZone->offsets[j]));
	}
	return starts;
}

// What the bytes say, read independently of the log class.
struct Expected {
	int64 present;
	std::vector<Record> records;
	int32 count; // Count()
	int32 entries;

	bool Running(int32 n) const { return int64{n} * 2 + 1 >= count; }
	// Its times say nothing sure: a record of it not as the daemon writes it
	// (the repair's, an unknown kind, reserved bytes set) or standing where
	// the other kind belongs.
	bool Damaged(int32 n) const
	{
		const size_t first = static_cast<size_t>(n) * 2;
		return !records[first].PlainStart() || (!Running(n) && !records[first + 1].PlainEnd());
	}
	bool Future(int32 n) const { return !Damaged(n) && Start(n) > present; }
	// Whether it counts in the figures and the charts.
	bool Counts(int32 n) const { return !Damaged(n) && !Future(n); }
	int8 EndKind(int32 n) const { return records[static_cast<size_t>(n) * 2 + 1].Kind(); }
	int64 Start(int32 n) const { return records[static_cast<size_t>(n) * 2].time; }
	int64 End(int32 n) const
	{
		return Running(n) ? present : records[static_cast<size_t>(n) * 2 + 1].time;
	}
	int64 Duration(int32 n) const { return End(n) - Start(n); }
	// The entries a timeline walks: up to the first start of 0 or less.
	int32 TimelineEntries() const
	{
		int32 n = 0;
		while (n < entries && Start(n) > 0)
			n++;
		return n;
	}
};

std::string expected_line(const Expected& e, int32 n)
{
	std::string line = date_part(e.Start(n));
	line += e.Running(n) ? "--.--.---- --:--:-- - " : date_part(static_cast<time_t>(e.End(n)));
	const uint32 seconds = static_cast<uint32>(e.Duration(n));
	char text[32];
	snprintf(text, sizeof text, "%" PRIu32 ":%02" PRIu32 ":%02" PRIu32, seconds / 3600,
		(seconds % 3600) / 60, seconds % 60);
	return line + text;
}

// GetString into a buffer of exactly size bytes (the address sanitizer
// watches its end) and into one followed by a guard region.
void check_string(const myLogfile& log, int32 n, uint32 size, const std::string* line)
{
	const uint32 kGuard = 64;
	const uint8 kFill = 0xA5;
	std::unique_ptr<char[]> exact(new char[size == 0 ? 1 : size]);
	std::memset(exact.get(), kFill, size == 0 ? 1 : size);
	char* got = log.GetString(n, exact.get(), size);
	std::vector<char> guarded(size + kGuard, static_cast<char>(kFill));
	char* gotGuarded = log.GetString(n, guarded.data(), size);
	for (uint32 i = size; i < size + kGuard; i++)
		CHECK(static_cast<uint8>(guarded[i]) == kFill);
	if (line == nullptr || size < 50) {
		CHECK(got == nullptr && gotGuarded == nullptr);
		for (uint32 i = 0; i < size; i++)
			CHECK(static_cast<uint8>(guarded[i]) == kFill);
		return;
	}
	CHECK(got == exact.get() && gotGuarded == guarded.data());
	const size_t length = strnlen(got, size);
	CHECK(length < size);
	CHECK(std::memcmp(got, guarded.data(), length + 1) == 0);
	// A line that does not fit is cut short; one that fits is whole.
	CHECK(length == std::min<size_t>(line->size(), size - 1));
	CHECK(line->compare(0, length, got) == 0);
}

void check_missing(const myLogfile& log, int32 n)
{
	int64 duration = 0x5eed;
	CHECK(log.GetTimestamp(n, &duration) == 0);
	CHECK(log.GetTm(n, &duration) == nullptr);
	CHECK(duration == 0x5eed);
	CHECK(log.GetShutdown(n) == -1);
	check_string(log, n, 128, nullptr);
}

void check_queries(const myLogfile& log, const Expected& e, uint32 sizeChoice)
{
	CHECK(log.Count() == e.count);
	CHECK(log.GetFirstTimestamp() == (e.count >= 1 ? int64{e.records[0].time} : e.present));
	for (int32 n = 0; n < e.entries; n++) {
		int64 duration = 0x5eed;
		CHECK(log.GetTimestamp(n, &duration) == e.Start(n));
		CHECK(duration == e.Duration(n));
		duration = 0x5eed;
		const struct tm* fields = log.GetTm(n, &duration);
		CHECK(fields != nullptr);
		CHECK(duration == e.Duration(n));
		struct tm own {};
		const time_t start = e.Start(n);
		localtime_r(&start, &own);
		CHECK(fields->tm_year == own.tm_year && fields->tm_yday == own.tm_yday
			&& fields->tm_hour == own.tm_hour && fields->tm_min == own.tm_min
			&& fields->tm_sec == own.tm_sec);
		CHECK(log.GetShutdown(n) == (e.Running(n) ? -1 : e.EndKind(n)));
		const std::string line = expected_line(e, n);
		check_string(log, n, 128, &line);
		check_string(log, n, 49, &line);
		check_string(log, n, 50 + (sizeChoice + static_cast<uint32>(n)) % 10, &line);
	}
	const int32 missing[] = {-1, INT32_MIN, e.entries, e.entries + 1, INT32_MAX, INT32_MAX / 2 + 1};
	for (int32 n : missing)
		check_missing(log, n);
}

void check_sizes(const ChartColumns& columns, size_t count, bool divisors)
{
	CHECK(columns.values.size() == count);
	CHECK(columns.captions.size() == count);
	CHECK(columns.divisors.size() == (divisors ? count : 0));
	for (uint32 divisor : columns.divisors)
		CHECK(divisor >= 1 && divisor <= INT32_MAX);
	for (uint32 value : columns.values)
		CHECK(value <= INT32_MAX);
}

// Seconds from position into a ring of columns of width each (position within
// the first), the way the profiles spread an entry: per column, unclamped.
void ring_shares(std::vector<uint64>& totals, int64 column, int64 position, int64 width,
	int64 seconds)
{
	const int64 columns = static_cast<int64>(totals.size());
	if (seconds <= 0)
		return;
	const int64 ring = columns * width;
	for (uint64& total : totals)
		total += static_cast<uint64>(seconds / ring) * static_cast<uint64>(width);
	int64 rest = seconds % ring;
	int64 at = column * width + position;
	while (rest > 0) {
		const int64 c = (at / width) % columns;
		const int64 take = std::min(rest, width - at % width);
		totals[static_cast<size_t>(c)] += static_cast<uint64>(take);
		rest -= take;
		at = (c + 1) * width;
	}
}

void check_equal(const ChartColumns& columns, const std::vector<uint64>& totals)
{
	for (size_t i = 0; i < totals.size(); i++)
		CHECK(columns.values[i] == clamp_int32(totals[i]));
}

// Every chart's columns as the functions give them.
struct Charts {
	// Per slot of the table; a chart's check fills its slot.
	std::array<ChartColumns, kWindowSlotCount> bySlot;
	ChartColumns& Of(int32 kind) { return bySlot[static_cast<size_t>(SlotOfKind(kind))]; }
	int32 dayCount = 0;
	int32 weekCount = 0;
	int32 monthCount = 0;
};

void check_profiles(const LogHistory& log, const Expected& e, Charts& charts)
{
	// Every second of a counted entry in the local hour and weekday it was
	// lived in.
	std::vector<uint64> hourTotals(24, 0);
	std::vector<uint64> dayTotals(7, 0);
	uint64 positive = 0;
	uint64 counts = 0;
	for (int32 n = 0; n < e.entries; n++) {
		if (!e.Counts(n))
			continue;
		counts++;
		const int64 duration = e.Duration(n);
		if (duration <= 0)
			continue;
		positive += static_cast<uint64>(duration);
		for_each_stretch(e.Start(n), e.End(n), [&](int64 from, int64 to) {
			const int64 hour = floor_div(from, 3600);
			ring_shares(hourTotals, (hour % 24 + 24) % 24, from - hour * 3600, 3600, to - from);
			const int64 day = floor_div(from, kDay);
			ring_shares(dayTotals, WeekdayOfDay(day), from - day * kDay, kDay, to - from);
		});
	}
	// The span's local days: from the first record's to the present's.
	const SpanDivisors divisors = e.entries > 0
		? DivisorsOfDays(LocalDay(e.records[0].time), LastDayOfSpan(e.records[0].time, e.present))
		: SpanDivisors{std::vector<uint32>(24, 1), std::vector<uint32>(7, 1),
			std::vector<uint32>(12, 1)};

	charts.Of(KIND_MINUTES_DAY) = kMinutesPerHourChart.Compute(log, 24);
	const ChartColumns& hours = charts.Of(KIND_MINUTES_DAY);
	check_sizes(hours, 24, true);
	check_equal(hours, hourTotals);
	CHECK(hours.divisors == divisors.hours);

	charts.Of(KIND_HOURS_WEEK) = kHoursPerWeekdayChart.Compute(log, 7);
	const ChartColumns& weekdays = charts.Of(KIND_HOURS_WEEK);
	check_sizes(weekdays, 7, true);
	check_equal(weekdays, dayTotals);
	CHECK(weekdays.divisors == divisors.weekdays);

	charts.Of(KIND_HOURS_YEAR) = kHoursPerMonthChart.Compute(log, 12);
	const ChartColumns& months = charts.Of(KIND_HOURS_YEAR);
	check_sizes(months, 12, true);
	uint64 monthSum = 0;
	bool clamped = false;
	for (uint32 value : months.values) {
		monthSum += value;
		clamped = clamped || value == INT32_MAX;
	}
	CHECK(clamped ? monthSum <= positive : monthSum == positive);
	CHECK(months.divisors == divisors.months);

	charts.Of(KIND_AVERAGE_RUNTIME) = kRunLengthsChart.Compute(log, 12);
	const ChartColumns& lengths = charts.Of(KIND_AVERAGE_RUNTIME);
	check_sizes(lengths, 12, false);
	uint64 counted = 0;
	for (uint32 value : lengths.values)
		counted += value;
	CHECK(counted == counts);

	charts.Of(KIND_SHUTDOWN_REASONS) = kShutdownReasonsChart.Compute(log, 2);
	const ChartColumns& reasons = charts.Of(KIND_SHUTDOWN_REASONS);
	check_sizes(reasons, 2, true);
	uint32 crashes = 0;
	uint32 shutdowns = 0;
	int64 countedBoots = 0;
	for (int32 n = 0; n < e.entries; n++) {
		countedBoots += e.Counts(n);
		if (!e.Counts(n) || e.Running(n))
			continue;
		crashes += e.EndKind(n) == LOG_CRASH;
		shutdowns += e.EndKind(n) == LOG_SHUTDOWN;
	}
	CHECK(reasons.values[0] == crashes && reasons.values[1] == shutdowns);

	// Every counted boot under one release, every crash with it.
	charts.Of(KIND_KERNEL_CRASHES) = KernelCrashes(log);
	const ChartColumns& kernels = charts.Of(KIND_KERNEL_CRASHES);
	CHECK(kernels.captions.size() == kernels.values.size()
		&& kernels.boots.size() == kernels.values.size());
	uint64 kernelCrashes = 0;
	int64 boots = 0;
	for (size_t i = 0; i < kernels.values.size(); i++) {
		kernelCrashes += kernels.values[i];
		boots += kernels.boots[i].boots;
		CHECK(kernels.boots[i].firstBoot <= kernels.boots[i].lastBoot);
	}
	CHECK(kernelCrashes == crashes && boots == countedBoots);
}

// A timeline of columns columns of days local days each from local day
// origin on, against the interval each counted entry covers: an entry
// starting before the origin's day is left out, seconds after the last
// column are dropped. Caption i is the date of its first day.
void check_timeline(const ChartColumns& timeline, const Expected& e, int64 origin, int64 days,
	int32 columns)
{
	check_sizes(timeline, static_cast<size_t>(columns), false);
	const std::vector<int64> bounds = day_starts(origin, days, columns);
	std::vector<uint64> totals(static_cast<size_t>(columns), 0);
	const int32 walked = e.TimelineEntries();
	for (int32 n = 0; n < walked; n++) {
		const int64 from = e.Start(n);
		const int64 to = std::min<int64>(e.End(n), bounds.back());
		if (e.Duration(n) <= 0 || !e.Counts(n) || from < bounds.front())
			continue;
		for (size_t i = 0; i + 1 < bounds.size(); i++) {
			const int64 a = std::max<int64>(from, bounds[i]);
			const int64 b = std::min<int64>(to, bounds[i + 1]);
			if (b > a)
				totals[i] += static_cast<uint64>(b - a);
		}
	}
	check_equal(timeline, totals);
	const int32 step = std::max(1, columns / 4);
	for (int32 i = 0; i < columns; i += step)
		CHECK(timeline.captions[static_cast<size_t>(i)] == day_caption(origin + int64{i} * days));
	CHECK(timeline.captions.back() == day_caption(origin + int64{columns - 1} * days));
}

// Local midnight on the first of the month months after when's month.
time_t month_start(time_t when, int64 months)
{
	struct tm fields {};
	localtime_r(&when, &fields);
	const int64 month = int64{fields.tm_year} * 12 + fields.tm_mon + months;
	struct tm start {};
	start.tm_year = static_cast<int>(month / 12);
	start.tm_mon = static_cast<int>(month % 12);
	start.tm_mday = 1;
	start.tm_isdst = -1;
	return mktime(&start);
}

// The month timeline: one column per calendar month from the first start's
// to the present's, each the seconds run between two local midnights on the
// first, captioned "MM.YYYY".
void check_month_timeline(const LogHistory& log, const Expected& e, int32 months, Charts& charts)
{
	const time_t first = e.Start(0);
	struct tm firstFields {};
	struct tm presentFields {};
	const time_t present
		= static_cast<time_t>(e.present > e.records[0].time ? e.present - 1 : e.present);
	localtime_r(&first, &firstFields);
	localtime_r(&present, &presentFields);
	CHECK(months
		== (presentFields.tm_year - firstFields.tm_year) * 12 + presentFields.tm_mon
			- firstFields.tm_mon + 1);
	const int32 count = std::min(months, kTimelineColumns);
	charts.Of(KIND_ENDLESS_MONTH) = MonthTimeline(log, count);
	const ChartColumns& line = charts.Of(KIND_ENDLESS_MONTH);
	if (count <= 0) {
		CHECK(line.values.empty() && line.captions.empty());
		return;
	}
	check_sizes(line, static_cast<size_t>(count), false);
	std::vector<time_t> bounds;
	for (int32 i = 0; i <= count; i++)
		bounds.push_back(month_start(first, i));
	std::vector<uint64> totals(static_cast<size_t>(count), 0);
	const int32 walked = e.TimelineEntries();
	for (int32 n = 0; n < walked; n++) {
		const int64 from = e.Start(n);
		const int64 to = std::min<int64>(from + e.Duration(n), bounds.back());
		if (e.Duration(n) <= 0 || !e.Counts(n) || from < bounds.front())
			continue;
		for (size_t i = 0; i + 1 < bounds.size(); i++) {
			const int64 a = std::max<int64>(from, bounds[i]);
			const int64 b = std::min<int64>(to, bounds[i + 1]);
			if (b > a)
				totals[i] += static_cast<uint64>(b - a);
		}
	}
	check_equal(line, totals);
	for (int32 i = 0; i < count; i += std::max(1, count / 4)) {
		struct tm fields {};
		const time_t start = bounds[static_cast<size_t>(i)];
		localtime_r(&start, &fields);
		char caption[16];
		snprintf(caption, sizeof caption, "%02d.%04d", fields.tm_mon + 1, fields.tm_year + 1900);
		CHECK(line.captions[static_cast<size_t>(i)] == caption);
	}
}

void check_timelines(const LogHistory& log, const Expected& e, Charts& charts)
{
	const int32 days = DayColumnCount(log);
	const int32 weeks = WeekColumnCount(log);
	const int32 months = MonthColumnCount(log);
	charts.dayCount = days;
	charts.weekCount = weeks;
	charts.monthCount = months;
	const time_t first = e.entries > 0 ? e.Start(0) : 0;
	if (first <= 0) {
		CHECK(days == -1 && weeks == -1 && months == -1);
		CHECK(DayTimeline(log, 5).values.empty() && WeekTimeline(log, 5).values.empty()
			&& MonthTimeline(log, 5).values.empty());
		return;
	}
	// Local days, weeks from the Sunday on or before the first start's day.
	const int64 dayOrigin = LocalDay(first);
	const int64 weekOrigin = dayOrigin - WeekdayOfDay(dayOrigin);
	const int64 presentDay = LastDayOfSpan(e.records[0].time, e.present);
	CHECK(days == presentDay - dayOrigin + 1);
	CHECK(weeks == floor_div(presentDay - weekOrigin, 7) + 1);
	// The present can lie at most kClockLimit seconds after the log's start.
	CHECK(days <= kClockLimit / kDay + 3 && weeks <= kClockLimit / kWeek + 3);

	const int32 dayCount = std::min(days, kTimelineColumns);
	charts.Of(KIND_ENDLESS_DAY) = DayTimeline(log, dayCount);
	const ChartColumns& dayLine = charts.Of(KIND_ENDLESS_DAY);
	if (dayCount <= 0)
		CHECK(dayLine.values.empty() && dayLine.captions.empty());
	else
		check_timeline(dayLine, e, dayOrigin, 1, dayCount);
	const int32 weekCount = std::min(weeks, kTimelineColumns);
	charts.Of(KIND_ENDLESS_WEEK) = WeekTimeline(log, weekCount);
	const ChartColumns& weekLine = charts.Of(KIND_ENDLESS_WEEK);
	if (weekCount <= 0)
		CHECK(weekLine.values.empty() && weekLine.captions.empty());
	else
		check_timeline(weekLine, e, weekOrigin, 7, weekCount);
	check_month_timeline(log, e, months, charts);
}

// A chart window shows the chart model's columns of its slot, which are
// those its function gave above.
void check_chart_window(int32 slot, myLogfile& log, const LogHistory& history,
	const ChartColumns& computed)
{
	const SlotSpec& row = kSlotTable[slot];
	const int32 count = row.ColumnCount(history);
	// Two views a column make a window of thousands slow to build.
	if (count > kWindowColumns)
		return;
	const WindowReading model = ReadSlot(slot, history);
	CHECK(model.columns.size() == (count > 0 ? computed.values.size() : 0));
	std::unique_ptr<BalkenWin> window(
		static_cast<BalkenWin*>(row.create(BRect(100, 100, 297, 250), &log)));
	CHECK(window->Balkenanzahl() == count);
	const StatistikView& chart = *window->ChartView();
	CHECK(chart.Elements() == (count > 0 ? count : 0));
	for (int32 i = 0; i < chart.Elements(); i++) {
		const size_t k = static_cast<size_t>(i);
		const myShadowBox* bar = chart.Bar(i);
		CHECK(bar != nullptr && chart.Label(i) != nullptr);
		CHECK(bar->value == static_cast<int32>(computed.values[k])
			&& bar->value == model.columns[k].value);
		CHECK(bar->divisor == model.columns[k].divisor);
		CHECK(bar->Text() != nullptr && computed.captions[k] == bar->Text());
		CHECK(model.columns[k].label == chart.Label(i)->Text());
	}
	window->Show();
	kit::testing::ProcessPendingEvents();
}

// The log window lists every entry's line; the summary window the model's
// lines.
void check_text_window(int32 slot, myLogfile& log, const LogHistory& history, const Expected& e)
{
	std::unique_ptr<BWindow> window(kSlotTable[slot].create(BRect(180, 180, 800, 330), &log));
	const BListView* list = dynamic_cast<const BListView*>(window->FindView("view"));
	CHECK(list != nullptr);
	if (kSlotTable[slot].role == SlotRole::List) {
		CHECK(list->CountItems() == e.entries);
		char line[kLogLineSize];
		for (int32 n = 0; n < e.entries; n++) {
			const BListItem* item = list->ItemAt(n);
			CHECK(FormatLogLine(history, n, line) > 0 && expected_line(e, n) == line);
			const std::string shown = expected_line(e, n)
				+ (e.Damaged(n)       ? kDamagedMark
						: e.Future(n) ? kFutureMark
									  : "");
			CHECK(
				item != nullptr && item->DisplayText() != nullptr && shown == item->DisplayText());
		}
	} else {
		const std::vector<std::string> lines = ComputeSlot(kSlotTable[slot], history).lines;
		CHECK(list->CountItems() == static_cast<int32>(lines.size()));
		for (size_t n = 0; n < lines.size(); n++)
			CHECK(lines[n] == list->ItemAt(static_cast<int32>(n))->DisplayText());
	}
	window->Show();
	kit::testing::ProcessPendingEvents();
}

// One window an input, a slot of the table: building all of them makes each
// input several times slower.
void check_window_of(int32 slot, myLogfile& log, const LogHistory& history, const Expected& e,
	const Charts& charts)
{
	if (kSlotTable[slot].IsChart())
		check_chart_window(slot, log, history, charts.bySlot[static_cast<size_t>(slot)]);
	else
		check_text_window(slot, log, history, e);
}

IsolatedEnvironment* sEnvironment = nullptr;

} // namespace

// Fontconfig keeps what it allocates for the first font until the process
// ends.
extern "C" const char* __lsan_default_suppressions()
{
	return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
	setenv("QT_QPA_PLATFORM", "offscreen", 1);
	setenv("TZ", "UTC", 1);
	// The program's lines ("return(NULL)", "ERROR: ...") are not looked at.
	if (freopen("/dev/null", "w", stdout) == nullptr)
		abort();
	sEnvironment = new IsolatedEnvironment;
	new FuzzApp;
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	uint8 head[9] = {};
	std::memcpy(head, data, std::min<size_t>(size, sizeof head));
	const uint8* bytes = size > sizeof head ? data + sizeof head : nullptr;
	const size_t length = size > sizeof head ? size - sizeof head : 0;

	uint64 raw = 0;
	for (int i = 7; i >= 0; i--)
		raw = raw << 8 | head[i];
	Expected e;
	e.present = static_cast<int64>(raw);
	if (e.present < 0 || e.present > kClockLimit)
		e.present = static_cast<int64>(raw % static_cast<uint64>(kClockLimit + 1));
	setenv("TZ", kZones[head[8] & 7], 1);
	tzset();
	LocalTime::ZoneChanged();
	static ZoneOffsets zones[8];
	static bool found[8] = {};
	if (!found[head[8] & 7]) {
		zones[head[8] & 7] = find_offsets();
		found[head[8] & 7] = true;
	}
	sZone = &zones[head[8] & 7];
	test_clock::SetPresent(static_cast<time_t>(e.present));

	const std::string path = sEnvironment->LogPath();
	const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
	CHECK(fd >= 0);
	CHECK(length == 0 || write(fd, bytes, length) == static_cast<ssize_t>(length));
	close(fd);

	e.count = length == 0 ? -1 : static_cast<int32>(length / 8);
	int32 written = 0;
	for (int32 i = 0; i < e.count; i++) {
		const uint8* record = bytes + 8 * i;
		e.records.push_back({get_uint32(record), {record[4], record[5], record[6], record[7]}});
		written += e.records.back().Written();
	}
	// A file of which fewer than half the records are the program's is no
	// log: it loads as none.
	const bool refused = e.count > 0 && int64{written} * 2 < e.count;
	if (refused) {
		e.count = -1;
		e.records.clear();
	}
	e.entries = e.count > 0 ? (e.count + 1) / 2 : 0;

	myLogfile log;
	CHECK(log.Count() == 0);
	check_missing(log, 0);
	log.LoadToRam();
	CHECK(log.LoadStatus() == (refused ? B_BAD_TYPE : B_OK));
	check_queries(log, e, head[8] >> 6);
	const LogHistory history = LogHistory::Of(log, e.present);
	Charts charts;
	check_profiles(history, e, charts);
	check_timelines(history, e, charts);
	check_window_of((head[8] >> 3) % kWindowSlotCount, log, history, e, charts);
	return 0;
}
