// A clock-set source the test controls, put under the kit's clock watch in
// place of the kernel's timerfd. It keeps the kernel's documented contract:
// only a timer on the real-time clock armed with TFD_TIMER_ABSTIME and
// TFD_TIMER_CANCEL_ON_SET is cancelled by a step; it then becomes readable
// and its next read fails with ECANCELED; once that read has told it, the
// timer stays cancelled, and blind to further steps, until it is armed
// again.
#pragma once

class FakeClockSet {
public:
	FakeClockSet();  // installs itself under the clock watch
	~FakeClockSet(); // gives the watch the system's calls back
	FakeClockSet(const FakeClockSet&) = delete;
	FakeClockSet& operator=(const FakeClockSet&) = delete;

	// The real-time clock is set: a cancellable timer is cancelled.
	void Step();
	// How many times the timer was armed so that a step cancels it.
	int CancellableArms() const { return fCancellableArms; }

private:
	int fCancellableArms = 0;
};
