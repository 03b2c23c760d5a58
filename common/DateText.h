// How dates and times are written and read, in one place for every window
// and format: the day "10.01.2000" of the log's lines, the viewer's
// captions and tooltips and the summary; ISO 8601, "2000-01-10", for the
// report's CSV, JSON and HTML. Local times are in the local time zone.
#pragma once

#include <SupportDefs.h>
#include <ctime>
#include <string>

// "10.01.2000": a calendar day, the year in as many digits as it has.
std::string DayDateText(int64 year, int64 month, int64 day);
// "01.2000": a calendar month, the year in at least four digits.
std::string MonthDateText(int64 year, int64 month);
// "2000-01-10", or with day 0 the month "2000-01"; empty for a year not of
// four digits.
std::string IsoDateText(int64 year, int64 month, int64 day);

// "10.01.2000 12:00:00" of fields into text, 19 characters, no zero at the
// end; the year in four digits.
char* PutDateTime(const struct tm& fields, char* text);
// "10.01.2000 12:00:00", local; empty where when has no local time.
std::string LocalDateTimeText(int64 when);
// "10.01.2000 12:00", local; empty where when has no local time.
std::string LocalMinuteText(int64 when);

// "2000-01-10T12:00:00+01:00": the local time of when with its UTC offset;
// empty for a year not of four digits.
std::string IsoLocalTime(int64 when);
// "2000-01-10 12:00:00", for people.
std::string LocalTimeText(int64 when);

// Reads "YYYY-MM-DD", "YYYY-MM-DDTHH:MM" or "YYYY-MM-DDTHH:MM:SS" (a space
// may stand for the T), or "DD.MM.YYYY", "DD.MM.YYYY HH:MM" or
// "DD.MM.YYYY HH:MM:SS" as the log's lines write it, as a local time. A
// date alone is its midnight, or with endOfDate the next midnight, so that
// a date given as an end includes its day. False for anything else, and for
// a date or time that does not exist.
bool ParseLocalTime(const std::string& text, bool endOfDate, int64* when);
