// The recording daemon: records this boot's start when its loop is ready,
// beats every 60 seconds and records the shutdown when asked to quit.
#pragma once

#include "Application.h"

class myLogfile;

class KobboDaemon : public BApplication {
public:
	KobboDaemon();
	~KobboDaemon() override;

	bool QuitRequested() override;
	void Pulse() override;
	void ReadyToRun() override;

private:
	myLogfile* logfile = nullptr;
};
