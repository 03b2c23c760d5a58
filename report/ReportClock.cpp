// Linked into the program only: its time() takes the place of the C
// library's for the program's own code.
#include "ReportClock.h"

#include <atomic>

namespace {
std::atomic<bool> sSet{false};
std::atomic<time_t> sPresent{0};
} // namespace

void SetReportPresent(time_t present)
{
	sPresent = present;
	sSet = true;
}

extern "C" time_t time(time_t* out)
{
	time_t now = sPresent;
	if (!sSet) {
		timespec real{};
		clock_gettime(CLOCK_REALTIME, &real);
		now = real.tv_sec;
	}
	if (out != nullptr)
		*out = now;
	return now;
}
