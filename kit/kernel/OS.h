// Clocks.
#pragma once

#include "SupportDefs.h"

// The real-time clock: whole seconds since 1970 (CLOCK_REALTIME).
uint32 real_time_clock();

// Microseconds since boot, counting time spent in suspend (CLOCK_BOOTTIME),
// so that a boot's start time stays put across sleep.
bigtime_t system_time();
