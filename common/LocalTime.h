// Local calendar fields of many times, as localtime_r() gives them, without
// a full time zone conversion for each: the zone's offset is learnt once per
// UTC day (and the instant it changes, on a day it does) and the fields are
// computed from it.
//
// A day whose offset changes twice and ends as it began would read as one
// without a change; no zone has such a day.
#pragma once

#include <SupportDefs.h>
#include <ctime>

class LocalTime {
public:
	// The fields of when in the local time zone as it stands now; false when
	// the C library cannot convert it.
	bool Convert(int64 when, struct tm* fields);

private:
	struct Offset {
		long seconds = 0;  // tm_gmtoff
		int isDst = 0;
		const char* zone = nullptr;
	};
	// What one UTC day's local clock does: before, and from change on, after.
	struct Day {
		int64 number = INT64_MIN;
		int64 change = 0;  // seconds into the day; 86400 when it does not
		Offset before;
		Offset after;
	};

	bool Learn(int64 dayNumber, Day* day);

	static const int kDays = 256;
	Day fDays[kDays];
	// The calendar date of the local day converted last.
	int64 fLastLocalDay = INT64_MIN;
	struct tm fLastDate {};
};
