// Dates given on the command line, times written in the reports, and the
// log cut to a range.
#include <gtest/gtest.h>

#include "DateText.h"
#include "FigureText.h"
#include "FixedTime.h"
#include "HostRecord.h"
#include "LocalZone.h"
#include "LogHistory.h"
#include "LogRuns.h"
#include "UptimeSummary.h"

namespace {

// The records of a log, at a present.
struct Log {
	std::vector<LogRecord> records;
	int64 now;

	LogHistory History() const
	{
		return LogHistory(records.data(), static_cast<int32>(records.size()), now);
	}
};

// In Berlin, where 2021-03-28 02:00 to 03:00 does not exist and the offset
// changes from +01:00 to +02:00.
using LocalTimes = InBerlin;

TEST_F(LocalTimes, DatesAndDateTimesAreReadInTheLocalZoneAndNothingElse)
{
	struct Case {
		const char* text;
		bool endOfDate;
		bool ok;
		const char* utc; // the time read, in UTC
	} cases[] = {
		{"2021-03-01", false, true, "2021-02-28 23:00:00"},
		{"2021-03-01", true, true, "2021-03-01 23:00:00"}, // an end date includes its day
		{"2021-07-01T12:30", false, true, "2021-07-01 10:30:00"},
		{"2021-07-01 12:30:15", true, true, "2021-07-01 10:30:15"}, // a time is no date
		{"2021-03-27", true, true, "2021-03-27 23:00:00"},          // the next midnight is +01:00
		{"2021-03-28", true, true, "2021-03-28 22:00:00"},          // a day of 23 hours
		{"2021-02-29", false, false, ""},                           // no leap year
		{"2021-13-01", false, false, ""},
		{"2021-03-01x", false, false, ""},
		{"01.03.2021", false, true, "2021-02-28 23:00:00"}, // as the log's lines write dates
		{"01.03.2021", true, true, "2021-03-01 23:00:00"},
		{"01.07.2021 12:30", false, true, "2021-07-01 10:30:00"},
		{"01.07.2021 12:30:15", true, true, "2021-07-01 10:30:15"},
		{"28.03.2021 02:30", false, true, "2021-03-28 01:30:00"}, // skipped: on by the gap
		{"29.02.2021", false, false, ""},
		{"01.03.2021T12:30", false, false, ""},
		{"01.03.2021 12:30x", false, false, ""},
		{"", false, false, ""},
		{"2021-03-01T25:00", false, false, ""},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.text);
		int64 when = -1;
		EXPECT_EQ(ParseLocalTime(c.text, c.endOfDate, &when), c.ok);
		if (c.ok) {
			EXPECT_EQ(when, test_clock::Utc(c.utc));
		}
	}
}

TEST_F(LocalTimes, AreWrittenAsIso8601WithTheirOffset)
{
	EXPECT_EQ(IsoLocalTime(test_clock::Utc("2021-01-10 11:00:00")), "2021-01-10T12:00:00+01:00");
	EXPECT_EQ(IsoLocalTime(test_clock::Utc("2021-07-10 11:00:00")), "2021-07-10T13:00:00+02:00");
	EXPECT_EQ(LocalTimeText(test_clock::Utc("2021-07-10 11:00:00")), "2021-07-10 13:00:00");
}

TEST(Durations, ShowDaysOnlyFromOneDayOn)
{
	EXPECT_EQ(DurationText(0), "0:00:00");
	EXPECT_EQ(DurationText(3725), "1:02:05");
	EXPECT_EQ(DurationText(86399), "23:59:59");
	EXPECT_EQ(DurationText(86400 + 61), "1d 00:01:01");
	EXPECT_EQ(DurationText(-5), "0:00:00");
}

// Given runs from 100 to 200 (shutdown), 300 to 400 (crash) and 500 running
// until 700, the range keeps what lies inside it and cuts what crosses it.
TEST(Range, KeepsTheRunsInsideAndCutsThoseThatCrossABound)
{
	const Log log = {{Record(100, LOG_START), Record(200, LOG_SHUTDOWN), Record(300, LOG_START),
						 Record(400, LOG_CRASH), Record(500, LOG_START)},
		700};
	struct Case {
		const char* name;
		int64 since;
		int64 until;
		std::vector<std::pair<int32, int8>> records;
	} cases[] = {
		{"everything", 0, 700, {{100, 0}, {200, 1}, {300, 0}, {400, 2}, {500, 0}}},
		{"a start is cut to since", 150, 700, {{150, 0}, {200, 1}, {300, 0}, {400, 2}, {500, 0}}},
		{"a run ending at since is out", 200, 700, {{300, 0}, {400, 2}, {500, 0}}},
		{"a run crossing until runs there", 0, 350, {{100, 0}, {200, 1}, {300, 0}}},
		{"a run starting at until is out", 0, 300, {{100, 0}, {200, 1}}},
		{"a gap only", 210, 290, {}},
		{"inside one run", 320, 330, {{320, 0}}},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		std::vector<std::pair<int32, int8>> got;
		for (const LogRecord& record : RecordsWithin(log.History(), c.since, c.until))
			got.push_back({static_cast<int32>(record_time(record)), record.kind});
		EXPECT_EQ(got, c.records);
	}
}

TEST(Range, KeepsADamagedRunWhereItStarts)
{
	// An end before its start, and an end record of no known kind.
	const Log log = {{Record(300, LOG_START), Record(250, LOG_SHUTDOWN), Record(400, LOG_START),
						 Record(450, 7)},
		1000};
	std::vector<std::pair<int32, int8>> got;
	for (const LogRecord& record : RecordsWithin(log.History(), 280, 1000))
		got.push_back({static_cast<int32>(record_time(record)), record.kind});
	EXPECT_EQ(got, (std::vector<std::pair<int32, int8>>{{300, 0}, {280, 1}, {400, 0}, {450, 7}}));
}

} // namespace
