#include "FixedTime.h"

#include <cstdio>
#include <cstdlib>

#include "OS.h"

namespace {
bool sFixed = false;
time_t sPresent = 0;
bool sBootFixed = false;
bigtime_t sSinceBoot = 0;

struct tm parse(const char* when)
{
	struct tm fields{};
	if (std::sscanf(when, "%d-%d-%d %d:%d:%d", &fields.tm_year, &fields.tm_mon,
			&fields.tm_mday, &fields.tm_hour, &fields.tm_min, &fields.tm_sec) != 6)
		std::abort();
	fields.tm_year -= 1900;
	fields.tm_mon -= 1;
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
	if (sBootFixed)
		return sSinceBoot;
	timespec real{};
	clock_gettime(CLOCK_BOOTTIME, &real);
	return static_cast<bigtime_t>(real.tv_sec) * 1000000 + real.tv_nsec / 1000;
}

namespace test_clock {

void SetSinceBoot(bigtime_t microseconds)
{
	sSinceBoot = microseconds;
	sBootFixed = true;
}

void SetPresent(time_t present)
{
	sPresent = present;
	sFixed = true;
}

void Release()
{
	sFixed = false;
	sBootFixed = false;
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
