// The recording daemon: records this boot's start when its loop is ready,
// beats every kHeartbeatSeconds, re-stamps the start when the clock is set, and
// records the shutdown when asked to quit. Beside the log it keeps this
// boot's facts and sleeps (BootRecorder.h); the kernel counts a resume as
// a clock step, so a sleep is noticed, and the heartbeat beats, at once on
// waking.
#pragma once

#include <Application.h>
#include <memory>

class BootRecorder;
class myLogfile;

class KobboDaemon : public BApplication {
public:
	KobboDaemon();
	~KobboDaemon() override;

	bool QuitRequested() override;
	void MessageReceived(BMessage* message) override;
	void Pulse() override;
	void ReadyToRun() override;

	// What main returns: 1 when another writer holds the log.
	int ExitStatus() const { return fExitStatus; }

private:
	std::unique_ptr<myLogfile> logfile;
	std::unique_ptr<BootRecorder> fFacts; // while this daemon writes the log
	int fClockWatch = -1;
	int fExitStatus = 0;
};
