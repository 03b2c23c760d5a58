/*
 * Replaces the timerfd calls with ones backed by an eventfd, whose counter makes the descriptor
 * readable when Step writes to it. The state is file-wide and describes one timer, the last
 * created, so one FakeClockSet at a time can be in use. Arming clears an earlier cancellation;
 * Step sets it, and fake_read reports it once.
 */
#include "FakeClockSet.h"

#include <cerrno>
#include <cstdint>
#include <sys/eventfd.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include "ClockSetCalls.h"

namespace {

struct Timer {
	int fd = -1;
	int clock = -1;
	bool cancellable = false;
	bool cancelled = false;
} sTimer;

int* sArms = nullptr;

void drain(int fd)
{
	uint64_t count;
	// Ends when the counter is zero, because the descriptor is made non-blocking whatever flags
	// the caller passed.
	while (read(fd, &count, sizeof count) == sizeof count) {
	}
}

int fake_create(int clock, int flags)
{
	int fd = eventfd(0, EFD_NONBLOCK | ((flags & TFD_CLOEXEC) != 0 ? EFD_CLOEXEC : 0));
	if (fd >= 0)
		sTimer = Timer{fd, clock};
	return fd;
}

int fake_settime(int fd, int flags, const itimerspec* value, itimerspec*)
{
	if (fd != sTimer.fd) {
		errno = EBADF;
		return -1;
	}
	drain(fd);
	sTimer.cancelled = false;
	sTimer.cancellable = sTimer.clock == CLOCK_REALTIME && (flags & TFD_TIMER_ABSTIME) != 0
		&& (flags & TFD_TIMER_CANCEL_ON_SET) != 0
		&& (value->it_value.tv_sec != 0 || value->it_value.tv_nsec != 0);
	if (sTimer.cancellable && sArms != nullptr)
		(*sArms)++;
	return 0;
}

ssize_t fake_read(int fd, void* buffer, size_t size)
{
	if (fd != sTimer.fd)
		return read(fd, buffer, size);
	// No expiry is simulated, so without a step there is nothing to read.
	if (!sTimer.cancelled) {
		errno = EAGAIN;
		return -1;
	}
	drain(fd);
	sTimer.cancelled = false;
	sTimer.cancellable = false;
	errno = ECANCELED;
	return -1;
}

const kit::ClockSetCalls kFakeCalls = {fake_create, fake_settime, fake_read};

} // namespace

FakeClockSet::FakeClockSet()
{
	sTimer = Timer{};
	sArms = &fCancellableArms;
	kit::set_clock_set_calls(&kFakeCalls);
}

FakeClockSet::~FakeClockSet()
{
	kit::set_clock_set_calls(nullptr);
	sArms = nullptr;
}

void FakeClockSet::Step()
{
	if (!sTimer.cancellable || sTimer.cancelled)
		return;
	sTimer.cancelled = true;
	const uint64_t one = 1;
	if (write(sTimer.fd, &one, sizeof one) != sizeof one)
		sTimer.cancelled = false;
}
