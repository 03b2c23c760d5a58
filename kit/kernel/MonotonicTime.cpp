#include "OS.h"

#include <ctime>

// Kept alone in its object file, so that a test binary may supply its own
// monotonic_time() in place of this one, beside its system_time().
bigtime_t monotonic_time()
{
	timespec now{};
	clock_gettime(CLOCK_MONOTONIC, &now);
	return static_cast<bigtime_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}
