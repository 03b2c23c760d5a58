/*
 * Answers time(), system_time() and monotonic_time() from file-wide values while a test has fixed
 * them, and from the kernel's clocks otherwise. The present and the time since boot have a flag
 * each, so one can stand still while the other runs.
 */
#include "FixedTime.h"

#include <cstdio>
#include <cstdlib>

#include "OS.h"

namespace {
bool sFixed = false;
time_t sPresent = 0;
bool sBootFixed = false;
bigtime_t sSinceBoot = 0;
bigtime_t sAsleep = 0;

bigtime_t read_clock(clockid_t clock)
{
	timespec real{};
	clock_gettime(clock, &real);
	return static_cast<bigtime_t>(real.tv_sec) * 1000000 + real.tv_nsec / 1000;
}

struct tm parse(const char* when)
{
	struct tm fields {};
	if (std::sscanf(when, "%d-%d-%d %d:%d:%d", &fields.tm_year, &fields.tm_mon, &fields.tm_mday,
			&fields.tm_hour, &fields.tm_min, &fields.tm_sec)
		!= 6)
		std::abort();
	fields.tm_year -= 1900;
	fields.tm_mon -= 1;
	// -1 lets mktime() work out for itself whether daylight saving time holds at that local time.
	fields.tm_isdst = -1;
	return fields;
}
} // namespace

extern "C" time_t time(time_t* out)
{
	time_t now;
	if (sFixed) {
		now = sPresent;
	} else {
		timespec real{};
		clock_gettime(CLOCK_REALTIME, &real);
		now = real.tv_sec;
	}
	if (out != nullptr)
		*out = now;
	return now;
}

bigtime_t system_time()
{
	return sBootFixed ? sSinceBoot : read_clock(CLOCK_BOOTTIME);
}

bigtime_t monotonic_time()
{
	return sBootFixed ? sSinceBoot - sAsleep : read_clock(CLOCK_MONOTONIC);
}

namespace test_clock {

void SetSinceBoot(bigtime_t microseconds)
{
	sSinceBoot = microseconds;
	sBootFixed = true;
}

void SetAsleep(bigtime_t microseconds)
{
	sAsleep = microseconds;
}

void SetPresent(time_t present)
{
	sPresent = present;
	sFixed = true;
}

void Release()
{
	// Clearing the flags is enough to retire the two fixed values, but sAsleep has no flag and
	// would carry over into the next SetSinceBoot().
	sFixed = false;
	sBootFixed = false;
	sAsleep = 0;
}

time_t Utc(const char* when)
{
	struct tm fields = parse(when);
	return timegm(&fields);
}

time_t Local(const char* when)
{
	struct tm fields = parse(when);
	return mktime(&fields);
}

} // namespace test_clock
