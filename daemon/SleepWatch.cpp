/*
 * Finds sleeps by comparing the gap between two clocks with the gap kept from earlier looks.
 */
#include "SleepWatch.h"

SleepWatch::SleepWatch(bigtime_t sinceBoot, bigtime_t awake) : fAsleepSoFar(sinceBoot - awake)
{
}

bool SleepWatch::Look(bigtime_t sinceBoot, bigtime_t awake, BootSleep* sleep)
{
	const bigtime_t asleep = sinceBoot - awake;
	const bigtime_t grown = asleep - fAsleepSoFar;
	if (grown < kLeastSleep) {
		// Only the jitter between the two readings moves it back.
		if (grown < 0)
			fAsleepSoFar = asleep;
		// Smaller growth stays uncounted in fAsleepSoFar, so it adds up across looks.
		return false;
	}
	fAsleepSoFar = asleep;
	sleep->awake = sinceBoot / 1000000;
	// Awake at 100 with grown 2600000 gives 3 seconds, so asleep is 97.
	sleep->asleep = sleep->awake - (grown + 500000) / 1000000;
	return true;
}
