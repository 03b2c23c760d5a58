/*
 * Waits in one poll() for queued messages, termination signals, connections from later launches, a
 * watched descriptor and further sources, with the next pulse as the timeout. Signals, connections
 * and the watched descriptor are turned into posted messages, so the application handles them
 * through its queue. An installed LoopDriver takes the place of Poll. Once fDone is set, the
 * handlers pass nothing more to the application.
 */
#include "AppLoop.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <poll.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <ctime>
#include <unistd.h>

#include "Application.h"
#include "EventQueue.h"
#include "HostFailure.h"
#include "LoopSources.h"
#include "TerminationSignals.h"

namespace kit {

namespace {

LoopDriver* sDriver = nullptr;
// Null until set. HandleSignal calls it when a termination signal comes while the queue is held.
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
AppLoop::AppLoop(BApplication* app)
	: fApp(app)
{
	sigset_t set = termination_signals();
	pthread_sigmask(SIG_BLOCK, &set, nullptr);
	fSignalFd = signalfd(-1, &set, SFD_CLOEXEC | SFD_NONBLOCK);
	// Signals left blocked with no descriptor to read them from would go unnoticed, so they get
	// their usual effect back.
	if (fSignalFd < 0) {
		fStatus = report_host_failure("cannot receive the termination signals", errno);
		pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
	}
}

AppLoop::~AppLoop()
{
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
	if (!fDone)
		EventQueue::Default().DispatchPending();
	// What was posted before this call has been handled, the watched
	// descriptor's message among it.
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
	// A rate of zero or less turns the pulses off; MillisecondsFrom then answers -1, which poll()
	// takes as no time limit.
	fRate = rate > 0 ? rate : 0;
	fNext = now + fRate;
}

int PulseSchedule::MillisecondsFrom(bigtime_t now) const
{
	if (fRate <= 0)
		return -1;
	bigtime_t left = fNext - now;
	// Rounded up: 1500 microseconds left give 2 ms. Rounding down would wake poll() early and spin
	// on a timeout of 0 until the pulse is due.
	return left <= 0 ? 0 : static_cast<int>((left + 999) / 1000);
}

bool PulseSchedule::TakeDue(bigtime_t now)
{
	if (fRate <= 0 || now < fNext)
		return false;
	// Keeps to the beat after a small delay and drops missed pulses after a long one. With a rate
	// of 1000 and a pulse due at 5000, a call at 5200 sets the next to 6000, but a call at 7500
	// sets it to 8500.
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
	// TakeDue has already moved on to the next pulse, so one that falls due while the queue is
	// held is dropped, not delivered later.
	if (!EventQueue::Default().IsHeld())
		fApp->Pulse();
}

void AppLoop::HandleSignal()
{
	signalfd_siginfo info;
	bool received = false;
	// Empties the descriptor, so that several signals waiting together post one quit request.
	while (read(fSignalFd, &info, sizeof info) == sizeof info)
		received = true;
	if (received && !fDone) {
		fApp->PostMessage(B_QUIT_REQUESTED);
		if (EventQueue::Default().IsHeld() && sModalEnd != nullptr)
			sModalEnd();
	}
}

void AppLoop::HandleListen()
{
	bool received = false;
	// The connection itself is the message: each is closed unread, and several together post one
	// activation. The loop ends when accept4 fails, so the listening descriptor has to be
	// non-blocking.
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

void AppLoop::SetWatch(int fd, uint32 what)
{
	fWatchFd = fd;
	fWatchMessage = what;
}

void AppLoop::HandleWatch()
{
	if (fDone || fWatchPending)
		return;
	// The descriptor stays readable until its message is handled, so without this flag every turn
	// would post another one. HandleQueue clears it.
	fWatchPending = true;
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
		pollfd fds[5] = {
			{QueueFd(), POLLIN, 0},
			{fSignalFd, POLLIN, 0},
			{fListenFd, POLLIN, 0},
			{fWatchPending ? -1 : fWatchFd, POLLIN, 0},
			{SourcesFd(), POLLIN, 0},
		};
		// poll() skips negative descriptors; a queue without one is looked
		// at on every turn instead.
		const bool queueUnwatched = QueueFd() < 0;
		int timeout = queueUnwatched && !queue.IsEmpty() ? 0 : MillisecondsToPulse();
		// Counts up to the last source in use; unused ones before it hold -1 and are skipped.
		const nfds_t watched = SourcesFd() >= 0 ? 5 : fWatchFd >= 0 ? 4 : fListenFd >= 0 ? 3 : 2;
		int ready = poll(fds, watched, timeout);
		if (ready < 0 && errno != EINTR) {
			fStatus = report_host_failure("cannot wait for events", errno);
			SetDone();
			break;
		}
		if (ready > 0 && (fds[1].revents & POLLIN))
			HandleSignal();
		if (ready > 0 && fListenFd >= 0 && (fds[2].revents & POLLIN))
			HandleListen();
		if (ready > 0 && fWatchFd >= 0 && (fds[3].revents & POLLIN))
			HandleWatch();
		if (ready > 0 && SourcesFd() >= 0 && (fds[4].revents & POLLIN))
			HandleSources();
		// The queue follows the handlers that post to it, so when it is already due, their
		// messages can go out in the same turn.
		if (queueUnwatched || (ready > 0 && (fds[0].revents & POLLIN)))
			HandleQueue();
		PulseIfDue();
	}
}

} // namespace kit
