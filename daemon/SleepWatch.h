// Notices the machine's sleeps from two clocks read at each look: the time
// since boot with the time suspended (CLOCK_BOOTTIME) and without it
// (CLOCK_MONOTONIC). Their difference grows only while the machine sleeps,
// by the time slept, whatever the real-time clock does. Pure: the caller
// reads the clocks.
#pragma once

#include <SupportDefs.h>

// One sleep, in whole seconds since boot.
struct BootSleep {
	int64 asleep = 0;
	int64 awake = 0;
};

class SleepWatch {
public:
	// A growth below this is the time between reading the two clocks.
	static constexpr bigtime_t kLeastSleep = 500000;

	SleepWatch(bigtime_t sinceBoot, bigtime_t awake);
	// Whether the machine slept since the last look; if so the sleep ended
	// at this look (its end is sinceBoot), and *sleep says it, its length
	// rounded to the second. Sleeps between two looks are told as one.
	bool Look(bigtime_t sinceBoot, bigtime_t awake, BootSleep* sleep);

private:
	bigtime_t fAsleepSoFar;
};
