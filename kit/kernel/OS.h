// Clocks.
#pragma once

#include "SupportDefs.h"

// The real-time clock: whole seconds since 1970 (CLOCK_REALTIME).
uint32 real_time_clock();

// Microseconds since boot, counting time spent in suspend (CLOCK_BOOTTIME),
// so that a boot's start time stays put across sleep.
bigtime_t system_time();

// Not in the application API: the kernel's id of this boot, a text that
// changes at every boot (/proc/sys/kernel/random/boot_id, or the file that
// UPTRAQ_BOOT_ID_FILE names, for tests that play several boots). Fills id,
// at most size - 1 characters, and answers B_OK, or an error code when it
// cannot be read.
status_t get_boot_id(char* id, size_t size);

// Not in the application API: a descriptor that becomes readable when the
// real-time clock is set (stepped) rather than running on, or -1. After
// each step, acknowledge_clock_set() answers true once and re-arms it;
// otherwise it answers false without waiting.
int watch_clock_set();
bool acknowledge_clock_set(int watch);
void unwatch_clock_set(int watch);
