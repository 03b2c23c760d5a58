// Fixes the clocks for the code under test. The test binary supplies its
// own time(), which every time(NULL) and real_time_clock() of the program
// code reaches, and its own system_time() and monotonic_time(); unfixed,
// they answer the real clocks.
#pragma once

#include <ctime>

#include "SupportDefs.h"

namespace test_clock {

void SetPresent(time_t present);
void SetSinceBoot(bigtime_t microseconds);
// While the time since boot is fixed, monotonic_time() answers it minus the
// time the machine has slept so far, which this sets (0 unless set).
void SetAsleep(bigtime_t microseconds);
// Both clocks run free again.
void Release();

// Fixes the present for the life of the object.
class ScopedPresent {
public:
	explicit ScopedPresent(time_t present) { SetPresent(present); }
	~ScopedPresent() { Release(); }
	ScopedPresent(const ScopedPresent&) = delete;
	ScopedPresent& operator=(const ScopedPresent&) = delete;
};

// Seconds since 1970 of a UTC calendar time "YYYY-MM-DD HH:MM:SS".
time_t Utc(const char* when);
// The same read in the process's local time zone.
time_t Local(const char* when);

} // namespace test_clock
