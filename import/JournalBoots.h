// The boots that systemd's journal keeps, read through the journalctl program.
#pragma once

#include <string>

#include "Boot.h"

// The messages that show the system's own shutdown in a boot's journal.
extern const char kShutdownInitiatedId[]; // "System shutdown initiated"
extern const char kJournalStoppedId[];    // "The journal has been stopped"

// The boots of `journalctl --list-boots -o json` (listing) with the shutdown
// messages of `journalctl -o json` (markers, one JSON object a line). A boot
// runs from its first entry to its last; it ended cleanly when its journal
// holds the shutdown initiated message written by systemd itself (_PID 1,
// _UID 0, _TRANSPORT journal), or when its last entry is the journal
// stopping written by journald itself (_UID 0, _TRANSPORT driver). A message
// id alone, which any user can log, counts for nothing. The boot with the id runningBoot (this boot) is left out, as is
// one without both times. Answers false, with a reason, on output that is not
// journalctl's.
bool ParseJournalBoots(const std::string& listing, const std::string& markers,
	const std::string& runningBoot, BootList* boots, std::string* error);

enum class JournalRead {
	Ok,
	NoJournalctl, // the program is not there: the machine keeps no journal
	Failed,
};

// Runs journalctl on the system journal, or on the journal files in directory
// when it is not empty, and parses what it prints. Gives a reason unless Ok.
JournalRead ReadJournalBoots(const std::string& directory, BootList* boots, std::string* error);

// This boot's id as the journal writes it (32 hex digits), or "".
std::string RunningBootId();
