// Which boot wrote the log's last start record, by the kernel's boot id, so
// that a restart within a boot continues its entry and a new boot starts
// one, whatever the real-time clock did in between.
//
// The state file "uptraqd.boot" holds one line: the boot id, a space and
// the time of the start record that boot wrote. It lies beside the log when
// UPTRAQ_LOG_DIR is set, else in $STATE_DIRECTORY (systemd's
// StateDirectory=), else in /var/lib/uptraqd. A missing or damaged file, or
// one that speaks of another start record, tells nothing.
#pragma once

#include <Path.h>
#include <string>

#include "StartDecision.h"

class BootIdentity {
public:
	BootIdentity();

	// Whether the start record stamped startTime was written in this boot.
	BootMatch Match(int64 startTime) const;
	// Keeps that this boot wrote the start record stamped startTime, in a
	// new state file that replaces the old one whole. On failure,
	// FailureText() says why.
	status_t Remember(int64 startTime);
	const std::string& FailureText() const { return fFailure; }

	const char* StatePath() const { return fPath.Path(); }

private:
	BPath fPath;
	std::string fBootId; // empty when the kernel's boot id cannot be read
	std::string fFailure;
};
