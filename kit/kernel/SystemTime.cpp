#include "OS.h"

#include <ctime>

// Kept alone in its object file, so that a test binary may supply its own
// system_time() in place of this one.
bigtime_t system_time()
{
	timespec now{};
	clock_gettime(CLOCK_BOOTTIME, &now);
	return static_cast<bigtime_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}
