// The numbers behind the charts, computed from the log against its present
// (LogHistory::Now). No window is needed: the chart model (ChartModel.h)
// calls them for the viewer's chart windows and for the report.
//
// Everything is in the local time zone: a second counts in the local hour,
// weekday, day, week (from Sunday 00:00) and month it was lived in, and an
// average divides by the span's local calendar days of its column. Every
// conversion of a floating-point result to an integer truncates toward zero.
#pragma once

#include <SupportDefs.h>
#include <string>
#include <vector>

class LogHistory;

// A timeline column's first day in the local calendar: month 1 to 12, day 0
// for a month's column; year 0 when the day could not be found.
struct ColumnDay {
	int32 year = 0;
	int32 month = 0;
	int32 day = 0;
};

// "10.01.2000" (a month: "01.2000"); empty for an unknown day.
std::string CaptionOfDay(const ColumnDay& day);
// "2000-01-10" (a month: "2000-01"); empty for an unknown day or a year
// not of four digits.
std::string IsoDateOfDay(const ColumnDay& day);

// A column that stands for boots (the crashes per kernel): how many, and the
// start of the first and of the last.
struct ColumnBoots {
	int64 boots = 0;
	int64 firstBoot = 0;
	int64 lastBoot = 0;
};

// One chart's columns, left to right.
struct ChartColumns {
	std::vector<uint32> values;
	// One per column, each at least 1; empty when every column divides by 1.
	std::vector<uint32> divisors;
	// A fixed chart's come from its descriptor (ChartDescriptors.h); the
	// timelines and the crashes per kernel make their own.
	std::vector<std::string> captions;
	// A timeline's: each column's first day, which its caption shows; empty
	// for the other charts.
	std::vector<ColumnDay> days;
	// The crashes per kernel's: each column's boots; empty for the other
	// charts.
	std::vector<ColumnBoots> boots;

	// The captions as the C texts the chart view takes (valid while the
	// captions are unchanged).
	std::vector<const char*> CaptionTexts() const;
};

// The hour profile: 24 columns, the seconds run in each local clock hour,
// each divided by the days the log covers.
ChartColumns HourProfile(const LogHistory& log);

// The weekday profile: 7 columns, Sunday first, the seconds run on each local
// weekday, each divided by the number of such weekdays covered.
ChartColumns WeekdayProfile(const LogHistory& log);

// The year profile: 12 columns, January first, the seconds run in each
// calendar month (split at local midnight on the first), each divided by the
// days the log covers in that month.
ChartColumns MonthProfile(const LogHistory& log);

// The run-length histogram: 12 columns counting the entries by duration class.
ChartColumns RunLengths(const LogHistory& log);

// How the runs ended: crashes, then regular shutdowns.
enum : int32 { kCrashColumn = 0, kShutdownColumn = 1, kShutdownColumnCount = 2 };
ChartColumns ShutdownReasons(const LogHistory& log);

// The crashes per kernel: one column per kernel release (KernelRows.h), in
// the order each first booted, holding the boots of the release that ended
// in a crash record, captioned with the release ("unknown" where the boot
// facts do not tell it).
// Its column count: the releases, 0 for a log without a counted entry.
int32 KernelColumnCount(const LogHistory& log);
ChartColumns KernelCrashes(const LogHistory& log);

// The column counts of the timelines: the local days (weeks) from the first
// start's day (week origin) to the present, both included; -1 when the log
// has no first start greater than 0. 0 or less when the present lies before
// the origin.
int32 DayColumnCount(const LogHistory& log);
int32 WeekColumnCount(const LogHistory& log);

// The day and week timelines with the given number of columns (as
// counted above, possibly earlier): the seconds run in each period, captioned
// with the local date of its start. Seconds that would fall after the last
// column are dropped with an "ERROR: ..." line on standard output; entries
// that start before the origin are dropped silently. Empty when columns is 0
// or less.
ChartColumns DayTimeline(const LogHistory& log, int32 columns);
ChartColumns WeekTimeline(const LogHistory& log, int32 columns);

// The month timeline: one column per local calendar month from the first
// start's month to the present's, both included (-1 without a first start
// greater than 0), each holding the seconds run from local midnight of its
// first day to that of the next month's, captioned "MM.YYYY". Seconds after
// the last column and entries before the first month are treated as in the
// day and week timelines.
int32 MonthColumnCount(const LogHistory& log);
ChartColumns MonthTimeline(const LogHistory& log, int32 columns);
