// Clocks.
#pragma once

#include "SupportDefs.h"

// The real-time clock: whole seconds since 1970 (CLOCK_REALTIME).
uint32 real_time_clock();

// Microseconds since boot, counting time spent in suspend (CLOCK_BOOTTIME),
// so that a boot's start time stays put across sleep.
bigtime_t system_time();

// Not in the application API: microseconds since boot, not counting time
// spent in suspend (CLOCK_MONOTONIC). What system_time() runs ahead of it
// is the time the machine has slept.
bigtime_t monotonic_time();

// Not in the application API: the release of the running kernel, as
// `uname -r` prints it. Fills release, at most size - 1 characters, and
// answers B_OK, or an error code.
status_t get_kernel_release(char* release, size_t size);

// Not in the application API: the kernel's id of this boot, a text that
// changes at every boot (/proc/sys/kernel/random/boot_id, or the file that
// UPTRAQ_BOOT_ID_FILE names, for tests that play several boots). Fills id,
// at most size - 1 characters, and answers B_OK, or an error code when it
// cannot be read.
status_t get_boot_id(char* id, size_t size);

// Not in the application API: a descriptor that becomes readable when the
// real-time clock is set (stepped) rather than running on, or -1; the
// kernel also counts a resume from suspend as a step. After
// each step, acknowledge_clock_set() answers true once and re-arms it;
// otherwise it answers false without waiting.
int watch_clock_set();
bool acknowledge_clock_set(int watch);
void unwatch_clock_set(int watch);
