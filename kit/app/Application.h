// The application: one per program, reachable as be_app.
//
// Run() waits on the message queue, the pulse timer and the termination
// signals SIGTERM, SIGINT and SIGHUP, which arrive as B_QUIT_REQUESTED. The
// constructor applies the launch flags of the program's resources: a second
// copy of an exclusive-launch program exits with status 1. A single-launch
// program is single per display (WAYLAND_DISPLAY, DISPLAY, or none) and
// instance: a second copy for the same display and instance tells the
// running one (B_APP_ACTIVATED, which calls its AppActivated(true)), says so
// in one line on standard error and exits 0; any other copy runs on its own.
#pragma once

#include <memory>
#include <vector>

#include "AppDefs.h"
#include "Looper.h"

namespace kit {
class AppLoop;
class ApplicationAccess;
class LaunchLock;
} // namespace kit

class BApplication : public BLooper {
public:
	explicit BApplication(const char* signature);
	BApplication(const char* signature, status_t* error);
	// Not in the application API: instance names what this copy works on
	// (a file's path; null for nothing in particular), for single launch.
	BApplication(const char* signature, const char* instance, status_t* error);
	~BApplication() override;

	// B_OK, or why the application cannot work as it should: a bad
	// signature, a descriptor of its loop that could not be made, or (after
	// Run()) a wait for events that failed. The kit has said so on standard
	// error.
	status_t InitCheck() const { return fInitStatus; }
	const char* Signature() const { return fSignature; }

	// Runs the loop until the application quits; calls ReadyToRun() first.
	virtual void Run();
	// Ends the loop: what is still queued is dropped.
	void Quit() override;

	virtual void ReadyToRun();
	virtual void Pulse();
	virtual void AboutRequested();
	// Brings every window to the front: the default answer to a second
	// start for the same display and instance.
	virtual void AppActivated(bool active);

	// B_QUIT_REQUESTED asks every window to quit (each QuitRequested() that
	// agrees is followed by its Quit()), then QuitRequested() of the
	// application; when all agree, Quit(). B_ABOUT_REQUESTED calls
	// AboutRequested(), B_APP_ACTIVATED AppActivated(true).
	void DispatchMessage(BMessage* message) override;
	// Not in the application API: during the quit request being handled,
	// the termination signal that asked for it (its "signal" field, which
	// the loop sets), or 0 when the user or the program asked. A program
	// that would ask the user something before it quits asks nobody then.
	int32 QuitSignal() const { return fQuitSignal; }

	// Microseconds between Pulse() calls; 0 (the default) or less turns pulses
	// off.
	void SetPulseRate(bigtime_t rate);
	bigtime_t PulseRate() const;

	// Not in the application API: from now on the loop watches fd (one at a
	// time; -1 stops watching) and posts what to the application whenever it
	// is readable. The handler must drain fd; until it has, the loop may
	// post what once more.
	void WatchDescriptor(int fd, uint32 what);

	// The windows that exist, a window that agreed to quit included until it
	// is deleted.
	int32 CountWindows() const;
	BLooper* WindowAt(int32 index) const;

private:
	friend class kit::ApplicationAccess;

	void Launch();
	// Windows register here while they exist.
	void RegisterWindow(BLooper* window);
	void UnregisterWindow(BLooper* window);

	const char* fSignature;
	const char* fInstance;
	status_t fInitStatus = B_OK;
	int32 fQuitSignal = 0;
	std::vector<BLooper*> fWindows;
	std::unique_ptr<kit::AppLoop> fLoop;
	std::unique_ptr<kit::LaunchLock> fLaunchLock;
};

extern BApplication* be_app;
