#include "KobboDaemon.h"

#include "myLogfile.h"

namespace {
const char kSignature[] = "application/x-vnd.qz-uptraqd";
const bigtime_t kHeartbeat = 60000000;
}

KobboDaemon::KobboDaemon()
	: BApplication(kSignature)
{
	SetPulseRate(kHeartbeat);
}

KobboDaemon::~KobboDaemon() = default;

void KobboDaemon::ReadyToRun()
{
	logfile = new myLogfile();
	logfile->WriteStart();
}

void KobboDaemon::Pulse()
{
	if (logfile != nullptr)
		logfile->Touch();
}

bool KobboDaemon::QuitRequested()
{
	if (logfile != nullptr) {
		logfile->WriteShutdown();
		delete logfile;
		logfile = nullptr;
	}
	return true;
}
