/*
 * Answers whether a daemon restart would continue the running entry, going through the conditions
 * from the log outward and stopping at the first that fails. The log must load and its last entry
 * must be running; that entry's start time then goes to BootIdentity, whose match decides between
 * 0 and 1. It reads the log through the viewer's side of myLogfile and so takes no write lock.
 */
#include "ProtectionCheck.h"

#include <cstdio>

#include "BootIdentity.h"
#include "InitSystem.h"
#include "LogLoadText.h"
#include "myLogfile.h"

int CheckProtection()
{
	myLogfile log;
	log.LoadToRam();
	if (log.LoadStatus() != B_OK) {
		std::printf("uptraqd: %s\n", LoadProblemText(log, log.FilePath()).c_str());
		return 1;
	}
	const int32 last = log.Entries() - 1;
	// Another boot needs room for its start and end records.
	const bool full = (int64{log.Count()} + 2) * kRecordSize > myLogfile::kMaxLoadSize;
	// Tested before the plain "not recording" answer, which would hide the cause. A full log whose
	// last entry is running goes on, its start record being already in.
	if (full && (last < 0 || !log.IsRunning(last))) {
		std::printf("uptraqd: %s is full: %d MiB, the most its readers load, leaves no room for "
					"this boot; move its older part to an archive (see uptraqd(8))\n",
			log.FilePath(), static_cast<int>(myLogfile::kMaxLoadSize >> 20));
		return 1;
	}
	if (last < 0 || !log.IsRunning(last)) {
		std::printf("uptraqd: %s has no running entry: uptraqd is not recording\n", log.FilePath());
		return 1;
	}
	int64 duration = 0;
	const int64 start = log.GetTimestamp(last, &duration);
	BootIdentity boot;
	switch (boot.Match(start)) {
		case BootMatch::THIS_BOOT:
			std::printf("uptraqd: protected: %s keeps this boot's start record; a restart "
						"within this boot continues its entry whatever the clock did\n",
				boot.StatePath());
			return 0;
		case BootMatch::OTHER_BOOT:
		// An undecided match counts as not protected.
		case BootMatch::UNKNOWN:
			break;
	}
	std::printf("uptraqd: not protected: %s does not keep this boot's start record (see %s "
				"for why); a restart of uptraqd within this boot after the clock was set may "
				"record a false crash and a second entry\n",
		boot.StatePath(), RecorderLogPlace(SystemdRuns()).c_str());
	return 1;
}
