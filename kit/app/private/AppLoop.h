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

class AppLoop {
public:
	explicit AppLoop(BApplication* app);
	~AppLoop();
	AppLoop(const AppLoop&) = delete;
	AppLoop& operator=(const AppLoop&) = delete;

	// B_OK, or the status of the descriptor that could not be made or of the
	// wait that failed; each is reported on standard error once.
	status_t InitCheck() const;

	int QueueFd() const;
	// -1 when the termination signals could not be routed here: then they
	// are left unblocked, so that they still end the program.
	int SignalFd() const { return fSignalFd; }
	// -1 unless the program listens for second launches.
	int ListenFd() const { return fListenFd; }
	void SetListenFd(int fd) { fListenFd = fd; }

	void HandleQueue();
	void HandleSignal();
	void HandleListen();

	// Pulses come from the loop's own timeout, not from a timer descriptor,
	// so that a pulse costs no system call of its own.
	void SetPulseRate(bigtime_t rate);
	bigtime_t PulseRate() const { return fPulseRate; }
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
	BApplication* fApp;
	bigtime_t fPulseRate = 0;
	bigtime_t fNextPulse = 0;
	int fSignalFd = -1;
	int fListenFd = -1;
	status_t fStatus = B_OK;
	bool fDone = false;
};

} // namespace kit
