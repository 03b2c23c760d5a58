/*
 * Waits for the application's events and turns them into messages or pulses. Termination signals,
 * launch connections and the program's own descriptor are registered with LoopSources; their
 * handlers post to the application, and HandleQueue dispatches what the event queue holds. Either
 * Poll runs this cycle, or a LoopDriver set from outside does so through the same object. Once
 * SetDone has set fDone, the handlers post nothing more and Poll returns.
 */
#include "AppLoop.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <ctime>
#include <poll.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include "Application.h"
#include "EventQueue.h"
#include "HostFailure.h"
#include "LoopSources.h"
#include "TerminationSignals.h"

namespace kit {

namespace {

LoopDriver* sDriver = nullptr;
// Called by HandleSignal when a termination signal arrives while the event queue is held; null
// when nothing is to be called.
void (*sModalEnd)() = nullptr;

} // namespace

void set_modal_end(void (*end)())
{
	sModalEnd = end;
}

void set_loop_driver(LoopDriver* driver)
{
	sDriver = driver;
}

LoopDriver* loop_driver()
{
	return sDriver;
}

// The signals are blocked here, before any other thread exists, so that every
// thread inherits the mask and they reach only the signalfd.
AppLoop::AppLoop(BApplication* app) : fApp(app)
{
	sigset_t set = termination_signals();
	pthread_sigmask(SIG_BLOCK, &set, nullptr);
	fSignalFd = signalfd(-1, &set, SFD_CLOEXEC | SFD_NONBLOCK);
	if (fSignalFd < 0) {
		fStatus = report_host_failure("cannot receive the termination signals", errno);
		// Without the signalfd a blocked signal would stay pending and never end the program, so
		// the signals get their ordinary effect back.
		pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
		return;
	}
	if (LoopSources::Default().Add(fSignalFd, [this] { HandleSignal(); }) != B_OK) {
		fStatus = report_host_failure("cannot wait for the termination signals", errno);
		close(fSignalFd);
		fSignalFd = -1;
		pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
	}
}

AppLoop::~AppLoop()
{
	LoopSources& sources = LoopSources::Default();
	// The watched and listening descriptors are only taken out of the sources, not closed here;
	// the signalfd was opened by this class and is closed below.
	for (int fd : {fWatchFd, fListenFd, fSignalFd}) {
		if (fd >= 0)
			sources.Remove(fd);
	}
	if (fSignalFd >= 0)
		close(fSignalFd);
	sigset_t set = termination_signals();
	pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

status_t AppLoop::InitCheck() const
{
	return fStatus != B_OK ? fStatus : EventQueue::Default().InitCheck();
}

int AppLoop::QueueFd() const
{
	return EventQueue::Default().Fd();
}

void AppLoop::HandleQueue()
{
	// A handler run by this dispatch may call SetWatch, which adds the new descriptor itself and
	// clears fWatchPending, so that it is not added a second time below.
	if (!fDone)
		EventQueue::Default().DispatchPending();
	// What was posted before this call has been handled, the watched
	// descriptor's message among it: it is watched again.
	if (fWatchPending && fWatchFd >= 0)
		WatchAgain();
	fWatchPending = false;
}

namespace {

bigtime_t monotonic_now()
{
	timespec now{};
	clock_gettime(CLOCK_MONOTONIC, &now);
	return static_cast<bigtime_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

} // namespace

void PulseSchedule::SetRate(bigtime_t rate, bigtime_t now)
{
	// A rate of zero or less turns the pulses off: MillisecondsFrom then answers -1, which poll()
	// takes as no time limit.
	fRate = rate > 0 ? rate : 0;
	fNext = now + fRate;
}

int PulseSchedule::MillisecondsFrom(bigtime_t now) const
{
	if (fRate <= 0)
		return -1;
	bigtime_t left = fNext - now;
	// Rounded up, 1500 microseconds left give 2 ms. Rounded down, poll() would return before the
	// pulse is due and the loop would spin until then.
	return left <= 0 ? 0 : static_cast<int>((left + 999) / 1000);
}

bool PulseSchedule::TakeDue(bigtime_t now)
{
	if (fRate <= 0 || now < fNext)
		return false;
	// Steps from the planned time, not from now, so that small delays do not add up. With a rate
	// of 1000 and a pulse planned for 5000, a call at 5300 plans 6000; a call at 7200 has missed
	// 6000 as well and plans 8200, so missed pulses are not made up.
	fNext += fRate;
	if (fNext <= now)
		fNext = now + fRate;
	return true;
}

int AppLoop::MillisecondsToPulse() const
{
	return fPulses.MillisecondsFrom(monotonic_now());
}

void AppLoop::PulseIfDue()
{
	if (fDone || !fPulses.TakeDue(monotonic_now()))
		return;
	// The pulse has already been taken from the schedule, so one that falls due while the queue is
	// held is dropped, not delayed.
	if (!EventQueue::Default().IsHeld())
		fApp->Pulse();
}

void AppLoop::HandleSignal()
{
	signalfd_siginfo info;
	int32 received = 0;
	// Empties the non-blocking descriptor: several waiting signals give one quit message, which
	// carries the number of the last one read.
	while (read(fSignalFd, &info, sizeof info) == sizeof info)
		received = static_cast<int32>(info.ssi_signo);
	if (received != 0 && !fDone) {
		BMessage quit(B_QUIT_REQUESTED);
		quit.AddInt32("signal", received);
		fApp->PostMessage(&quit);
		if (EventQueue::Default().IsHeld() && sModalEnd != nullptr)
			sModalEnd();
	}
}

void AppLoop::HandleListen()
{
	bool received = false;
	// Ends only when accept4() fails, so the listening descriptor must be non-blocking, or the
	// whole loop would stop here. Several waiting connections give one activation.
	for (;;) {
		int fd = accept4(fListenFd, nullptr, nullptr, SOCK_CLOEXEC);
		if (fd < 0)
			break;
		close(fd);
		received = true;
	}
	if (received && !fDone)
		fApp->PostMessage(B_APP_ACTIVATED);
}

void AppLoop::SetListenFd(int fd)
{
	if (fListenFd >= 0)
		LoopSources::Default().Remove(fListenFd);
	fListenFd = fd;
	if (fd >= 0 && LoopSources::Default().Add(fd, [this] { HandleListen(); }) != B_OK)
		fListenFd = -1;
}

void AppLoop::SetWatch(int fd, uint32 what)
{
	// The old descriptor goes first; a negative fd just ends the watch. A message already posted
	// for the old descriptor is not withdrawn.
	if (fWatchFd >= 0)
		LoopSources::Default().Remove(fWatchFd);
	fWatchFd = fd;
	fWatchMessage = what;
	fWatchPending = false;
	if (fd >= 0)
		WatchAgain();
}

void AppLoop::WatchAgain()
{
	if (LoopSources::Default().Add(fWatchFd, [this] { HandleWatch(); }) != B_OK) {
		report_host_failure("cannot watch the program's descriptor", errno);
		fWatchFd = -1;
	}
}

void AppLoop::HandleWatch()
{
	if (fDone || fWatchPending)
		return;
	// Not watched while its message waits: it stays readable until then.
	fWatchPending = true;
	LoopSources::Default().Remove(fWatchFd);
	fApp->PostMessage(fWatchMessage);
}

int AppLoop::SourcesFd() const
{
	return LoopSources::Default().Fd();
}

void AppLoop::HandleSources()
{
	if (!fDone)
		LoopSources::Default().HandleReady();
}

void AppLoop::SetPulseRate(bigtime_t rate)
{
	fPulses.SetRate(rate, monotonic_now());
}

void AppLoop::SetDone()
{
	fDone = true;
	if (sDriver != nullptr)
		sDriver->Stop();
}

void AppLoop::Poll()
{
	EventQueue& queue = EventQueue::Default();
	while (!fDone) {
		pollfd fds[2] = {
			{QueueFd(), POLLIN, 0},
			{SourcesFd(), POLLIN, 0},
		};
		// poll() skips negative descriptors; a queue without one is looked
		// at on every turn instead.
		const bool queueUnwatched = QueueFd() < 0;
		// An unwatched queue with messages must not wait, as nothing would wake poll() for it.
		// Otherwise the wait lasts until the next pulse, or without limit when there is none.
		int timeout = queueUnwatched && !queue.IsEmpty() ? 0 : MillisecondsToPulse();
		int ready = poll(fds, 2, timeout);
		if (ready < 0 && errno != EINTR) {
			fStatus = report_host_failure("cannot wait for events", errno);
			SetDone();
			break;
		}
		if (ready > 0 && (fds[1].revents & POLLIN))
			HandleSources();
		if (queueUnwatched || (ready > 0 && (fds[0].revents & POLLIN)))
			HandleQueue();
		PulseIfDue();
	}
}

} // namespace kit
