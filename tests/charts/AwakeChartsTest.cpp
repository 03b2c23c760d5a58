// Sleep as off: the charts that spread time, read from the awake history,
// equal a count of the awake minutes done here minute by minute with the C
// library's local time, in three zones; the charts that count runs stay on
// the real runs; and a log without sleeps gives every chart as it is.
#include <algorithm>
#include <chrono>
#include <ctime>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "AwakeHistory.h"
#include "ChartModel.h"
#include "HostRecord.h"
#include "LogHistory.h"

namespace {

constexpr int64 kMinute = 60;
constexpr int64 kHour = 3600;
constexpr int64 kDay = 86400;
constexpr int64 kMonday = 1621814400; // 2021-05-24 00:00:00 UTC

int64 At(int64 day, int64 hour, int64 minute = 0)
{
	return kMonday + day * kDay + hour * kHour + minute * kMinute;
}

struct Sleep {
	int64 boot, asleep, awake;
};

// Every time a whole minute. Sleeps across an hour, across midnight in every
// zone (21:00 to 15:00 UTC), across a week's start and the end of May in
// every zone (Saturday the 29th to Tuesday the 1st), one past the crash that
// ended its run, a few minutes across a UTC midnight in the running run.
const int64 kPresent = At(16, 12); // 2021-06-09 12:00 UTC
const std::vector<LogRecord> kRecords
	= {Record(At(0, 6), LOG_START), Record(At(1, 20), LOG_SHUTDOWN), Record(At(4, 8), LOG_START),
		Record(At(9, 12), LOG_CRASH), Record(At(10, 9), LOG_START),
		Record(At(10, 9, 45), LOG_SHUTDOWN), Record(At(12, 7), LOG_START)};
const std::vector<Sleep> kSleeps = {
	{At(0, 6), At(0, 10, 40), At(0, 11, 20)},
	{At(0, 6), At(0, 21), At(1, 15)},
	{At(4, 8), At(5, 10), At(8, 18)},
	{At(4, 8), At(9, 11), At(9, 13)},
	{At(12, 7), At(13, 1), At(13, 1, 7)},
	{At(12, 7), At(14, 23, 59), At(15, 0, 1)},
};

std::string FactsLine(const Sleep& sleep)
{
	return "{\"boot\":" + std::to_string(sleep.boot) + ",\"asleep\":" + std::to_string(sleep.asleep)
		+ ",\"awake\":" + std::to_string(sleep.awake) + "}";
}

// Whether the minute from t on was run and not slept, from the records and
// sleeps above alone.
bool AwakeMinute(int64 t)
{
	bool running = false;
	for (size_t i = 0; i < kRecords.size(); i += 2) {
		const int64 end = i + 1 < kRecords.size() ? int64{kRecords[i + 1].time} : kPresent;
		if (t >= kRecords[i].time && t + kMinute <= end)
			running = true;
	}
	for (const Sleep& sleep : kSleeps) {
		if (t >= sleep.asleep && t + kMinute <= sleep.awake)
			return false;
	}
	return running;
}

struct tm LocalFields(int64 t)
{
	const time_t time = static_cast<time_t>(t);
	struct tm fields {};
	localtime_r(&time, &fields);
	return fields;
}

// The local calendar day of t, as days since 1970-01-01.
int64 LocalDay(int64 t)
{
	const struct tm fields = LocalFields(t);
	return std::chrono::sys_days(
		std::chrono::year(fields.tm_year + 1900) / (fields.tm_mon + 1) / fields.tm_mday)
		.time_since_epoch()
		.count();
}

// The seconds awake in each column of a chart, column(t) naming the column
// of the minute from t on.
template<typename Column>
std::vector<uint32> AwakeSeconds(size_t columns, Column column)
{
	std::vector<uint32> values(columns, 0);
	for (int64 t = kRecords.front().time; t < kPresent; t += kMinute) {
		if (AwakeMinute(t))
			values.at(static_cast<size_t>(column(t))) += kMinute;
	}
	return values;
}

class AwakeCharts : public testing::TestWithParam<const char*> {
protected:
	void SetUp() override
	{
		setenv("TZ", GetParam(), 1);
		tzset();
		LocalTime::ZoneChanged();
		for (const Sleep& sleep : kSleeps)
			ASSERT_TRUE(table.AddLine(FactsLine(sleep)));
	}
	void TearDown() override
	{
		setenv("TZ", "UTC", 1);
		tzset();
		LocalTime::ZoneChanged();
	}

	ChartColumns Awake(int32 kind) const
	{
		const ChartSlot& slot = *ChartSlotOfKind(kind);
		const AwakeHistory awake(log);
		return ComputeSlot(slot, ChartHistory(slot, log, &awake)).columns;
	}
	ChartColumns Raw(int32 kind) const { return ComputeSlot(*ChartSlotOfKind(kind), log).columns; }

	BootFactsTable table;
	const LogHistory plain{kRecords.data(), static_cast<int32>(kRecords.size()), kPresent};
	const LogHistory log
		= plain.WithFacts(EntryFacts(table, kRecords.data(), static_cast<int32>(kRecords.size())));
};

TEST_P(AwakeCharts, SpreadOnlyTheAwakeMinutesOverTheProfiles)
{
	EXPECT_EQ(Awake(KIND_MINUTES_DAY).values,
		AwakeSeconds(24, [](int64 t) { return LocalFields(t).tm_hour; }));
	EXPECT_EQ(Awake(KIND_HOURS_WEEK).values,
		AwakeSeconds(7, [](int64 t) { return LocalFields(t).tm_wday; }));
	EXPECT_EQ(Awake(KIND_HOURS_YEAR).values,
		AwakeSeconds(12, [](int64 t) { return LocalFields(t).tm_mon; }));
	// Sleep takes nothing from the days covered.
	for (int32 kind : {KIND_MINUTES_DAY, KIND_HOURS_WEEK, KIND_HOURS_YEAR})
		EXPECT_EQ(Awake(kind).divisors, Raw(kind).divisors) << kind;
	EXPECT_LT(Awake(KIND_MINUTES_DAY).values, Raw(KIND_MINUTES_DAY).values);
}

TEST_P(AwakeCharts, SpreadOnlyTheAwakeMinutesOverTheTimelines)
{
	const int64 first = kRecords.front().time;
	const int64 firstDay = LocalDay(first);
	const ChartColumns days = Awake(KIND_ENDLESS_DAY);
	EXPECT_EQ(days.values,
		AwakeSeconds(days.values.size(), [firstDay](int64 t) { return LocalDay(t) - firstDay; }));

	const int64 sunday = firstDay - LocalFields(first).tm_wday;
	const ChartColumns weeks = Awake(KIND_ENDLESS_WEEK);
	EXPECT_EQ(weeks.values, AwakeSeconds(weeks.values.size(), [sunday](int64 t) {
		return (LocalDay(t) - sunday) / 7;
	}));

	const int32 firstMonth = LocalFields(first).tm_year * 12 + LocalFields(first).tm_mon;
	const ChartColumns months = Awake(KIND_ENDLESS_MONTH);
	ASSERT_EQ(months.values.size(), 2u);
	EXPECT_EQ(months.values, AwakeSeconds(2, [firstMonth](int64 t) {
		return LocalFields(t).tm_year * 12 + LocalFields(t).tm_mon - firstMonth;
	}));
	for (int32 kind : {KIND_ENDLESS_DAY, KIND_ENDLESS_WEEK, KIND_ENDLESS_MONTH})
		EXPECT_EQ(Awake(kind).captions, Raw(kind).captions) << kind;
}

TEST_P(AwakeCharts, CountTheRealRuns)
{
	for (int32 kind : {KIND_AVERAGE_RUNTIME, KIND_SHUTDOWN_REASONS}) {
		EXPECT_FALSE(SpreadsTime(*ChartSlotOfKind(kind)));
		EXPECT_EQ(Awake(kind).values, Raw(kind).values) << kind;
	}
}

TEST_P(AwakeCharts, OfALogWithoutSleepsAreTheChartsAsTheyAre)
{
	const AwakeHistory awake(plain);
	for (int32 slot = 0; slot < kWindowSlotCount; slot++) {
		const ChartSlot& row = kChartSlots[slot];
		if (!row.IsChart())
			continue;
		SCOPED_TRACE(row.title);
		const ChartColumns raw = ComputeSlot(row, plain).columns;
		const ChartColumns seen = ComputeSlot(row, ChartHistory(row, plain, &awake)).columns;
		EXPECT_EQ(seen.values, raw.values);
		EXPECT_EQ(seen.divisors, raw.divisors);
		EXPECT_EQ(seen.captions, raw.captions);
	}
	EXPECT_EQ(awake.History().Count(), plain.Count());
	for (int32 i = 0; i < plain.Count(); i++) {
		int64 a = 0;
		int64 b = 0;
		EXPECT_EQ(awake.History().GetTimestamp(i / 2, &a), plain.GetTimestamp(i / 2, &b));
		EXPECT_EQ(a, b);
		EXPECT_EQ(awake.History().GetShutdown(i / 2), plain.GetShutdown(i / 2));
	}
}

// The awake history entry by entry: a sleep at a run's start or end leaves
// no piece of no length, and a run of no length that did not sleep stays,
// as every run the charts count does.
TEST(AwakePieces, NoneOfNoLengthIsMadeAndNoRunIsDropped)
{
	struct Piece {
		int64 start, end;
		bool operator==(const Piece&) const = default;
	};
	struct Case {
		const char* name;
		std::vector<LogRecord> records;
		std::vector<Sleep> sleeps;
		std::vector<Piece> pieces;
	} cases[] = {
		{"a sleep from the run's start", {Record(1000, LOG_START), Record(5000, LOG_SHUTDOWN)},
			{{1000, 1000, 2000}}, {{2000, 5000}}},
		{"a sleep to the run's end", {Record(1000, LOG_START), Record(5000, LOG_SHUTDOWN)},
			{{1000, 4000, 5000}}, {{1000, 4000}}},
		{"a sleep within", {Record(1000, LOG_START), Record(5000, LOG_SHUTDOWN)},
			{{1000, 2000, 3000}}, {{1000, 2000}, {3000, 5000}}},
		{"a run of no length between two",
			{Record(1000, LOG_START), Record(2000, LOG_SHUTDOWN), Record(3000, LOG_START),
				Record(3000, LOG_SHUTDOWN), Record(4000, LOG_START), Record(5000, LOG_SHUTDOWN)},
			{}, {{1000, 2000}, {3000, 3000}, {4000, 5000}}},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		BootFactsTable table;
		for (const Sleep& sleep : c.sleeps)
			ASSERT_TRUE(table.AddLine(FactsLine(sleep)));
		const int32 count = static_cast<int32>(c.records.size());
		const LogHistory plain(c.records.data(), count, 9000);
		const AwakeHistory awake(plain.WithFacts(EntryFacts(table, c.records.data(), count)));
		std::vector<Piece> pieces;
		for (int32 n = 0; n < awake.History().Entries(); n++) {
			int64 length = 0;
			const int64 start = awake.History().GetTimestamp(n, &length);
			pieces.push_back({start, start + length});
		}
		EXPECT_TRUE(pieces == c.pieces) << pieces.size() << " pieces";
	}
}

INSTANTIATE_TEST_SUITE_P(Zones, AwakeCharts,
	testing::Values("UTC", "Europe/Berlin", "Australia/Lord_Howe", "America/New_York"),
	[](const testing::TestParamInfo<const char*>& info) {
		std::string name = info.param;
		std::replace(name.begin(), name.end(), '/', '_');
		return name;
	});

} // namespace
