// The recording daemon: records this boot's start when its loop is ready,
// beats every kHeartbeatSeconds, re-stamps the start when the clock is set, and
// records the shutdown when asked to quit.
#pragma once

#include <Application.h>
#include <memory>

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
	int fClockWatch = -1;
	int fExitStatus = 0;
};
