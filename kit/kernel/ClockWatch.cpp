#include "OS.h"

#include <cerrno>
#include <cstdint>
#include <sys/timerfd.h>
#include <unistd.h>

#include "ClockSetCalls.h"

namespace {

const kit::ClockSetCalls kSystemCalls = {timerfd_create, timerfd_settime, read};
const kit::ClockSetCalls* sCalls = &kSystemCalls;

// A timer on the real-time clock that would expire only in the far future,
// cancelled by the kernel whenever the clock is set (and, since Linux 5.14,
// whenever the machine resumes from suspend).
bool arm(int watch)
{
	itimerspec never{};
	never.it_value.tv_sec = 8000000000; // the year 2223
	return sCalls->settime(watch, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &never, nullptr)
		== 0;
}

} // namespace

namespace kit {

void set_clock_set_calls(const ClockSetCalls* calls)
{
	sCalls = calls != nullptr ? calls : &kSystemCalls;
}

} // namespace kit

int watch_clock_set()
{
	int watch = sCalls->create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
	if (watch < 0)
		return -1;
	if (!arm(watch)) {
		close(watch);
		return -1;
	}
	return watch;
}

bool acknowledge_clock_set(int watch)
{
	if (watch < 0)
		return false;
	uint64_t expirations = 0;
	if (sCalls->read(watch, &expirations, sizeof expirations) >= 0 || errno != ECANCELED)
		return false;
	// The documented contract leaves a cancelled timer cancelled: it is
	// armed again to notice the next step.
	arm(watch);
	return true;
}

void unwatch_clock_set(int watch)
{
	if (watch >= 0)
		close(watch);
}
