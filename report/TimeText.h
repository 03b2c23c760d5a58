// Times in the local zone as the report writes and reads them: ISO 8601.
#pragma once

#include <SupportDefs.h>
#include <string>

// "2000-01-10T12:00:00+01:00": the local time of when with its UTC offset.
std::string IsoLocalTime(int64 when);
// "2000-01-10 12:00:00", for people.
std::string LocalTimeText(int64 when);

// Reads "YYYY-MM-DD", "YYYY-MM-DDTHH:MM" or "YYYY-MM-DDTHH:MM:SS" (a space
// may stand for the T), or "DD.MM.YYYY", "DD.MM.YYYY HH:MM" or
// "DD.MM.YYYY HH:MM:SS" as the log's lines write it, as a local time. A date alone is its midnight, or with
// endOfDate the next midnight, so that a date given as an end includes its
// day. False for anything else, and for a date or time that does not exist.
bool ParseLocalTime(const std::string& text, bool endOfDate, int64* when);
