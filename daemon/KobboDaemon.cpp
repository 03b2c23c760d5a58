#include "KobboDaemon.h"

#include <OS.h>
#include <cstdio>
#include <string>

#include "BootRecorder.h"
#include "Heartbeat.h"
#include "LogLock.h"
#include "myLogfile.h"

namespace {
const char kSignature[] = "application/x-vnd.qz-uptraqd";
const bigtime_t kHeartbeat = kHeartbeatSeconds * 1000000;
// Posted by the loop when the kernel says the real-time clock was set.
const uint32 kClockSet = 'clck';
} // namespace

KobboDaemon::KobboDaemon() : BApplication(kSignature)
{
	SetPulseRate(kHeartbeat);
}

KobboDaemon::~KobboDaemon()
{
	WatchDescriptor(-1, 0);
	unwatch_clock_set(fClockWatch);
}

void KobboDaemon::ReadyToRun()
{
	logfile = std::make_unique<myLogfile>();
	fClockWatch = watch_clock_set();
	WatchDescriptor(fClockWatch, kClockSet);
	if (logfile->WriteStart() == B_BUSY) {
		// Another daemon records into this log; a second writer would
		// break its pairing of records.
		const pid_t holder = log_writer_pid(logfile->FilePath());
		const std::string process
			= holder > 0 ? " (process " + std::to_string(holder) + ")" : std::string();
		std::fprintf(stderr, "uptraqd: %s is in use by another uptraqd%s\n", logfile->FilePath(),
			process.c_str());
		logfile.reset();
		fExitStatus = 1;
		Quit();
		return;
	}
	fFacts = std::make_unique<BootRecorder>(logfile->FilePath());
	fFacts->StartWritten();
}

void KobboDaemon::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case kClockSet:
			// The start record follows the clock. The loop may post this
			// once more before it was acknowledged: then nothing is set.
			if (acknowledge_clock_set(fClockWatch) && logfile != nullptr) {
				logfile->ClockWasSet();
				fFacts->StartWritten();
				// A resume: the heartbeat that the sleep held up beats now.
				if (fFacts->Beat())
					logfile->Touch();
			}
			break;
		default:
			BApplication::MessageReceived(message);
			break;
	}
}

void KobboDaemon::Pulse()
{
	if (logfile != nullptr) {
		logfile->Touch();
		fFacts->Beat();
	}
}

bool KobboDaemon::QuitRequested()
{
	if (logfile != nullptr) {
		fFacts->Beat();
		logfile->WriteShutdown();
		logfile.reset();
		fFacts.reset();
	}
	return true;
}
