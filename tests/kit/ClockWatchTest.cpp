// The clock watch: each step of the real-time clock is told once, however
// many steps follow, and a clock that runs on is told never.
#include <OS.h>
#include <gtest/gtest.h>
#include <poll.h>

#include "FakeClockSet.h"

namespace {

bool readable(int fd)
{
	pollfd ready{fd, POLLIN, 0};
	return poll(&ready, 1, 0) == 1 && (ready.revents & POLLIN) != 0;
}

// Given one watch and steps one after another, a watch that is not armed
// again after a step, or not armed to be cancelled by one, misses the next.
TEST(ClockWatch, EachStepIsToldOnceAndTheNextStepToo)
{
	FakeClockSet clock;
	const int watch = watch_clock_set();
	ASSERT_GE(watch, 0);
	EXPECT_FALSE(readable(watch));
	EXPECT_FALSE(acknowledge_clock_set(watch)) << "no step yet";
	for (int step = 1; step <= 3; step++) {
		SCOPED_TRACE(step);
		clock.Step();
		EXPECT_TRUE(readable(watch));
		EXPECT_TRUE(acknowledge_clock_set(watch));
		EXPECT_FALSE(readable(watch));
		EXPECT_FALSE(acknowledge_clock_set(watch)) << "told once";
	}
	unwatch_clock_set(watch);
}

// On the kernel's own timer: a watch is made and, with the clock running
// on, tells nothing.
TEST(ClockWatch, RunningClockIsNoStep)
{
	const int watch = watch_clock_set();
	ASSERT_GE(watch, 0);
	EXPECT_FALSE(readable(watch));
	EXPECT_FALSE(acknowledge_clock_set(watch));
	unwatch_clock_set(watch);
	EXPECT_FALSE(acknowledge_clock_set(-1));
}

} // namespace
