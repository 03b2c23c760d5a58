#include "KobboDaemon.h"

#include <OS.h>
#include <cstdio>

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

KobboDaemon::~KobboDaemon()
{
	unwatch_clock_set(fClockWatch);
}

void KobboDaemon::ReadyToRun()
{
	logfile = std::make_unique<myLogfile>();
	fClockWatch = watch_clock_set();
	if (logfile->WriteStart() == B_BUSY) {
		// Another daemon records into this log; a second writer would
		// break its pairing of records.
		std::fprintf(stderr, "uptraqd: %s is in use by another uptraqd\n", logfile->FilePath());
		logfile.reset();
		fExitStatus = 1;
		Quit();
	}
}

void KobboDaemon::Pulse()
{
	if (logfile == nullptr)
		return;
	// The kernel says when the clock was set; the start record follows it.
	if (acknowledge_clock_set(fClockWatch))
		logfile->ClockWasSet();
	logfile->Touch();
}

bool KobboDaemon::QuitRequested()
{
	if (logfile != nullptr) {
		logfile->WriteShutdown();
		logfile.reset();
	}
	return true;
}
