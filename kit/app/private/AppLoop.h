// The descriptors the application waits on, and what to do when each is
// ready. The plain loop polls them; a windowing toolkit's loop can watch the
// same descriptors instead (set_loop_driver). Not part of the application API.
#pragma once

#include "SupportDefs.h"

class BApplication;

namespace kit {

class AppLoop;

// Runs the application's loop in place of poll(). Installed by the
// interface kit before BApplication::Run().
class LoopDriver {
public:
	virtual ~LoopDriver() = default;
	// Returns once loop.IsDone().
	virtual void Run(AppLoop& loop) = 0;
	// Called when the application quits.
	virtual void Stop() = 0;
};

void set_loop_driver(LoopDriver* driver);
LoopDriver* loop_driver();

// Called when a termination signal arrives while the queue is held (a modal
// alert runs its own loop): it ends what holds the queue, so that the quit
// the signal posted comes through. Installed by the interface kit.
void set_modal_end(void (*end)());

// When pulses are due, on a microsecond clock the caller reads.
class PulseSchedule {
public:
	// Pulses every rate microseconds from now on; 0 or less turns them off.
	void SetRate(bigtime_t rate, bigtime_t now);
	bigtime_t Rate() const { return fRate; }
	// Milliseconds from now until the next pulse, rounded up so that a wait
	// of that long never ends early; -1 without pulses.
	int MillisecondsFrom(bigtime_t now) const;
	// Whether a pulse is due at now. If so the next one is scheduled a rate
	// after it, or a rate after now when the loop woke later than that: a
	// late wake-up gives one pulse, not a burst of the missed ones.
	bool TakeDue(bigtime_t now);

private:
	bigtime_t fRate = 0;
	bigtime_t fNext = 0;
};

class AppLoop {
public:
	explicit AppLoop(BApplication* app);
	~AppLoop();
	AppLoop(const AppLoop&) = delete;
	AppLoop& operator=(const AppLoop&) = delete;

	// B_OK, or the status of the descriptor that could not be made or of the
	// wait that failed; each is reported on standard error once.
	status_t InitCheck() const;

	// The loop waits on two descriptors: the message queue's and that of
	// every other source (LoopSources.h): the termination signals, the
	// single-launch socket, the program's watched descriptor, the kit's own.
	int QueueFd() const;
	// -1 when the sources could not be made.
	int SourcesFd() const;
	void HandleQueue();
	void HandleSources();

	// -1 when the termination signals could not be routed here: then they
	// are left unblocked, so that they still end the program.
	int SignalFd() const { return fSignalFd; }
	void HandleSignal();
	// Whether the application's loop runs and watches the sources; until
	// then a modal loop watches the signals itself.
	bool SignalsWatched() const { return fSignalsWatched; }
	void SetSignalsWatched(bool watched) { fSignalsWatched = watched; }

	// The socket second launches connect to; -1 for none.
	void SetListenFd(int fd);
	// The program's own descriptor, whose readability posts what; -1 for
	// none. Until its message is handled the descriptor, still readable, is
	// not watched.
	void SetWatch(int fd, uint32 what);

	// Pulses come from the loop's own timeout, not from a timer descriptor,
	// so that a pulse costs no system call of its own.
	void SetPulseRate(bigtime_t rate);
	bigtime_t PulseRate() const { return fPulses.Rate(); }
	// Milliseconds until the next pulse is due; -1 without pulses.
	int MillisecondsToPulse() const;
	// Calls Pulse() when it is due and schedules the next one.
	void PulseIfDue();
	void SetDone();
	bool IsDone() const { return fDone; }

	// The plain loop: poll() on the descriptors until done, or until poll()
	// fails (InitCheck() then answers why).
	void Poll();

private:
	void HandleListen();
	// Posts the watched descriptor's message.
	void HandleWatch();
	void WatchAgain();

	BApplication* fApp;
	PulseSchedule fPulses;
	int fSignalFd = -1;
	int fListenFd = -1;
	int fWatchFd = -1;
	uint32 fWatchMessage = 0;
	bool fWatchPending = false;
	bool fSignalsWatched = false;
	status_t fStatus = B_OK;
	bool fDone = false;
};

} // namespace kit
