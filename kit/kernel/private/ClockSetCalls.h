// The system calls behind the clock watch (watch_clock_set() in OS.h), which
// a test replaces with a clock-set source it controls: the real-time clock
// cannot be stepped inside a test, and a time namespace does not cover it.
// Not part of the application API.
#pragma once

#include <ctime>
#include <sys/types.h>

namespace kit {

struct ClockSetCalls {
	int (*create)(int clock, int flags);
	int (*settime)(int watch, int flags, const itimerspec* value, itimerspec* old);
	ssize_t (*read)(int watch, void* buffer, size_t size);
};

// The calls the clock watch makes from now on; null restores the system's
// timerfd calls.
void set_clock_set_calls(const ClockSetCalls* calls);

} // namespace kit
