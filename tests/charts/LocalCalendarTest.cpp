// Given random logs whose runs cross every change of the clock, in zones with
// daylight saving, half-hour steps and odd offsets, the charts that spread
// time must hold what this test finds on its own: each run (each awake part,
// with sleep as off) cut at every 900-second boundary, each piece placed in
// its local hour, weekday, month and day by localtime_r, and every average
// divided by the local calendar days of its column from the span's start to
// the present. No average may exceed its period but where the clock really
// gave the column more (a 25-hour day). A chart that spreads by UTC days or
// by steps of 3600 seconds from a run's start, or divides by whole periods
// of 86,400 seconds, fails in one of the zones.
#include <algorithm>
#include <chrono>
#include <ctime>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

#include "AwakeHistory.h"
#include "ChartValues.h"
#include "HistoryWithin.h"
#include "HostRecord.h"
#include "LocalCalendarReference.h"
#include "LogHistory.h"

namespace {

using namespace local_reference;

constexpr int64 kDay = 86400;
constexpr int64 kFirst = 1576800000;            // 2019-12-20 00:00:00 UTC
constexpr int64 kPresent = kFirst + 430 * kDay; // 2021-02-22

struct LoggedRun {
	int64 start, end;
	bool mended;
};

struct Sleep {
	int64 asleep, awake;
};

// The instants within [from, to) at which the zone's offset changes, found
// block by block.
std::vector<int64> ClockChanges(int64 from, int64 to)
{
	std::vector<int64> changes;
	long offset = LocalFields(from).tm_gmtoff;
	for (int64 t = from + kBlock; t < to; t += kBlock) {
		const long now = LocalFields(t).tm_gmtoff;
		if (now != offset)
			changes.push_back(t);
		offset = now;
	}
	return changes;
}

// A log of runs from kFirst to the present, the last one running; each
// change of the clock lies inside a run; some runs mended, one stamped in
// the future; a third of the runs sleep once.
struct RandomLog {
	explicit RandomLog(uint32 seed)
	{
		std::mt19937 random(seed);
		const std::vector<int64> changes = ClockChanges(kFirst, kPresent);
		size_t change = 0;
		int64 at = kFirst + static_cast<int64>(random() % kDay);
		for (int i = 0; at < kPresent - 4 * kDay; i++) {
			int64 end = at + 60 + static_cast<int64>(random() % (3 * kDay));
			const int64 next = end + 60 + static_cast<int64>(random() % (2 * kDay));
			while (change < changes.size() && changes[change] < at)
				change++;
			if (change < changes.size() && changes[change] >= end && changes[change] < next)
				end = changes[change] + 1 + static_cast<int64>(random() % 7200);
			runs.push_back({at, end, i % 17 == 5});
			if (i % 3 == 1)
				sleeps.push_back({at + (end - at) / 3, at + (end - at) / 3 + (end - at) / 4});
			else
				sleeps.push_back({0, 0});
			at = std::max(next, end + 60);
		}
		covered = changes;
		runs.push_back({kPresent + 5 * kDay, kPresent + 5 * kDay + 3600, false});
		sleeps.push_back({0, 0});
		runs.push_back({kPresent - 3 * kDay - 1234, kPresent, false});
		sleeps.push_back({kPresent - 2 * kDay, kPresent - 2 * kDay + 5000});
		for (size_t i = 0; i < runs.size(); i++) {
			records.push_back(Record(runs[i].start, LOG_START));
			if (i + 1 < runs.size())
				records.push_back(
					Record(runs[i].end, i % 2 ? LOG_CRASH : LOG_SHUTDOWN, runs[i].mended));
			if (sleeps[i].awake > sleeps[i].asleep)
				facts.AddLine("{\"boot\":" + std::to_string(runs[i].start)
					+ ",\"asleep\":" + std::to_string(sleeps[i].asleep)
					+ ",\"awake\":" + std::to_string(sleeps[i].awake) + "}");
		}
	}

	LogHistory History() const
	{
		return LogHistory(records.data(), static_cast<int32>(records.size()), kPresent)
			.WithFacts(EntryFacts(facts, records.data(), static_cast<int32>(records.size())));
	}

	std::vector<LoggedRun> runs;
	std::vector<Sleep> sleeps;
	std::vector<int64> covered;
	std::vector<LogRecord> records;
	BootFactsTable facts;
};

// What the charts must show, found block by block.
struct Expected {
	std::vector<uint32> hours = std::vector<uint32>(24), weekdays = std::vector<uint32>(7),
						months = std::vector<uint32>(12);
	std::vector<uint32> hourDivisors, weekdayDivisors, monthDivisors;
	// The seconds the clock gave each column over the span's days.
	std::vector<int64> hourRoom = std::vector<int64>(24), weekdayRoom = std::vector<int64>(7),
					   monthRoom = std::vector<int64>(12);
	std::vector<uint32> days, weeks;
};

Expected Compute(const RandomLog& log, int64 since, int64 until, bool awake)
{
	Expected e;
	int64 origin = 0;
	for (size_t i = 0; i < log.runs.size(); i++) {
		const LoggedRun& run = log.runs[i];
		const int64 from = std::max(run.start, since);
		const int64 to = std::min(run.end, until);
		if (run.mended || run.start > until || to <= from)
			continue;
		if (origin == 0)
			origin = LocalDay(from);
		ForEachBlock(from, to, [&](int64 a, int64 b, const struct tm& fields) {
			int64 seconds = b - a;
			if (awake) {
				const Sleep& sleep = log.sleeps[i];
				seconds -= std::max<int64>(0, std::min(b, sleep.awake) - std::max(a, sleep.asleep));
			}
			const int64 day = DayOfFields(fields);
			const int64 sunday = origin - WeekdayOfDay(origin);
			e.hours[static_cast<size_t>(fields.tm_hour)] += static_cast<uint32>(seconds);
			e.weekdays[static_cast<size_t>(fields.tm_wday)] += static_cast<uint32>(seconds);
			e.months[static_cast<size_t>(fields.tm_mon)] += static_cast<uint32>(seconds);
			const size_t dayColumn = static_cast<size_t>(day - origin);
			const size_t weekColumn = static_cast<size_t>((day - sunday) / 7);
			if (e.days.size() <= dayColumn)
				e.days.resize(dayColumn + 1);
			if (e.weeks.size() <= weekColumn)
				e.weeks.resize(weekColumn + 1);
			e.days[dayColumn] += static_cast<uint32>(seconds);
			e.weeks[weekColumn] += static_cast<uint32>(seconds);
		});
	}
	const int64 spanStart = std::max(since, log.runs.front().start);
	const int64 present = LastDayOfSpan(spanStart, until);
	e.days.resize(static_cast<size_t>(present - origin + 1));
	e.weeks.resize(static_cast<size_t>((present - (origin - WeekdayOfDay(origin))) / 7 + 1));

	const int64 first = LocalDay(spanStart);
	const SpanDivisors divisors = DivisorsOfDays(first, present);
	e.hourDivisors = divisors.hours;
	e.weekdayDivisors = divisors.weekdays;
	e.monthDivisors = divisors.months;
	for (int64 t = (first - 2) * kDay; t < (present + 2) * kDay; t += kBlock) {
		const struct tm fields = LocalFields(t);
		const int64 day = DayOfFields(fields);
		if (day < first || day > present)
			continue;
		e.hourRoom[static_cast<size_t>(fields.tm_hour)] += kBlock;
		e.weekdayRoom[static_cast<size_t>(fields.tm_wday)] += kBlock;
		e.monthRoom[static_cast<size_t>(fields.tm_mon)] += kBlock;
	}
	return e;
}

// The column's average lies within its period, or within what the clock
// gave it on the span's days.
void ExpectWithinItsPeriod(const ChartColumns& chart, const std::vector<int64>& room, int64 period,
	const char* name)
{
	for (size_t c = 0; c < chart.values.size(); c++) {
		EXPECT_LE(chart.values[c], room[c]) << name << " " << c;
		if (room[c] <= period * chart.divisors[c]) {
			EXPECT_LE(chart.values[c] / chart.divisors[c], period) << name << " " << c;
		}
	}
}

// The local midnight that ends t's day.
int64 LocalMidnightAfter(int64 t)
{
	struct tm fields = LocalFields(t);
	fields.tm_mday += 1;
	fields.tm_hour = fields.tm_min = fields.tm_sec = 0;
	fields.tm_isdst = -1;
	return mktime(&fields);
}

class LocalCalendar : public testing::TestWithParam<const char*> {
protected:
	void SetUp() override
	{
		setenv("TZ", GetParam(), 1);
		tzset();
		LocalTime::ZoneChanged();
	}
	void TearDown() override
	{
		setenv("TZ", "UTC", 1);
		tzset();
		LocalTime::ZoneChanged();
	}
};

TEST_P(LocalCalendar, ChartsHoldWhatEachBlockOfEachRunLivedIn)
{
	for (uint32 seed : {1u, 2u}) {
		const RandomLog log(seed);
		for (size_t i = 0; i < log.covered.size(); i++) {
			const int64 change = log.covered[i];
			EXPECT_TRUE(std::any_of(log.runs.begin(), log.runs.end(),
				[change](const LoggedRun& run) { return run.start < change && change < run.end; }))
				<< "a run across the change at " << change;
		}
		const LogHistory whole = log.History();
		// The range: from within the tenth run to twenty days before the
		// present; and one from before the log's first record.
		const LoggedRun& tenth = log.runs[10];
		const struct {
			const char* name;
			int64 since;
			int64 until;
		} ranges[] = {
			{"the whole log", INT64_MIN, kPresent},
			{"a range within the log", tenth.start + 1000, kPresent - 20 * kDay + 777},
			{"a range from before the first record", kFirst - 30 * kDay, kPresent},
			{"a range up to a local midnight, as a date alone ends it", tenth.start + 1000,
				LocalMidnightAfter(kPresent - 20 * kDay)},
		};
		for (const auto& range : ranges) {
			for (bool awake : {false, true}) {
				SCOPED_TRACE(std::string(range.name) + (awake ? ", sleep as off" : "") + ", seed "
					+ std::to_string(seed));
				const bool whole_log = range.since == INT64_MIN;
				const HistoryWithin within(whole, whole_log ? INT64_MIN : range.since, range.until);
				const LogHistory& ranged = whole_log ? whole : within.History();
				const AwakeHistory awakeParts(ranged);
				const LogHistory& history = awake ? awakeParts.History() : ranged;
				const Expected e
					= Compute(log, whole_log ? INT64_MIN : range.since, range.until, awake);

				const ChartColumns hours = HourProfile(history);
				EXPECT_EQ(hours.values, e.hours);
				EXPECT_EQ(hours.divisors, e.hourDivisors);
				ExpectWithinItsPeriod(hours, e.hourRoom, 3600, "hour");
				const ChartColumns weekdays = WeekdayProfile(history);
				EXPECT_EQ(weekdays.values, e.weekdays);
				EXPECT_EQ(weekdays.divisors, e.weekdayDivisors);
				ExpectWithinItsPeriod(weekdays, e.weekdayRoom, kDay, "weekday");
				const ChartColumns months = MonthProfile(history);
				EXPECT_EQ(months.values, e.months);
				EXPECT_EQ(months.divisors, e.monthDivisors);
				ExpectWithinItsPeriod(months, e.monthRoom, kDay, "month");
				EXPECT_EQ(DayTimeline(history, DayColumnCount(history)).values, e.days);
				EXPECT_EQ(WeekTimeline(history, WeekColumnCount(history)).values, e.weeks);
			}
		}
	}
}

INSTANTIATE_TEST_SUITE_P(Zones, LocalCalendar,
	testing::Values("UTC", "Europe/Berlin", "America/New_York", "Australia/Lord_Howe",
		"Asia/Kathmandu", "Pacific/Chatham"),
	[](const testing::TestParamInfo<const char*>& info) {
		std::string name = info.param;
		std::replace(name.begin(), name.end(), '/', '_');
		return name;
	});

} // namespace
