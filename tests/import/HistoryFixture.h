// A machine's past, built by the test itself: a journal written by
// systemd-journal-remote from an export file, and a wtmp written by
// utmpdump from its text form.
#pragma once

#include <string>
#include <vector>

#include "SupportDefs.h"

// How a boot's journal ends.
enum class JournalEnd {
	Crash,             // some message, then nothing
	JournalStopped,    // the journal stopping is its last entry
	ShutdownInitiated, // the system's shutdown message, a few entries after
	JournalRestarted,  // the journal stopped and started again, then nothing
	// A user's logger wrote the messages' ids (_UID 1000), then nothing.
	ForgedShutdown, // the shutdown message's id, a few entries before the end
	ForgedStop,     // the journal stopping's id as the last entry
};

struct JournalBootSpec {
	int64 first; // seconds since 1970
	int64 last;
	JournalEnd end;
};

// Writes the journal of boots into directory (one file), each boot under an
// id of its own. Fails the test when systemd-journal-remote fails.
void MakeJournal(const std::string& directory, const std::vector<JournalBootSpec>& boots);

struct WtmpSpec {
	// Runlevel: the record systemd writes once each boot reaches its target;
	// the Remote ones: a session over the network, on a pseudo-terminal.
	enum Kind { Reboot, Runlevel, Shutdown, Login, Logout, RemoteLogin, RemoteLogout };
	Kind kind;
	int64 time;
};

// Writes the records as a wtmp file at path.
void MakeWtmp(const std::string& path, const std::vector<WtmpSpec>& records);
