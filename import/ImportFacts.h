// The facts of imported boots, for the sidecar beside the log
// (BootFacts.h): the kernel release that wtmp's reboot records carry in
// their host field and that the kernel's first journal message names, the
// journal's boot id, and the sleeps that systemd-sleep wrote to the
// journal. Only fields the journal sets itself (those beginning with an
// underscore) say who wrote an entry; the facts are a bonus, so a source
// that cannot be read gives none rather than failing the import.
#pragma once

#include <string>
#include <vector>

#include "Boot.h"
#include "BootFacts.h"
#include "ImportOptions.h"

// The systemd messages of a sleep beginning and ending.
extern const char kSleepStartId[]; // "Entering sleep state ..."
extern const char kSleepStopId[];  // "System returned from sleep state."

// What one source knows of one boot.
struct SourceFacts {
	int64 start = 0; // when that source saw the boot start
	std::string bootId;
	std::string kernel;
	std::vector<SleepSpan> sleeps;
};

// The journal's boots from `journalctl --list-boots -o json` (listing),
// their kernels from the kernel's "Linux version" messages and their sleeps
// from systemd-sleep's messages (both JSON, one entry a line). An entry not
// written by whom it claims is left out.
std::vector<SourceFacts> ParseJournalFacts(const std::string& listing,
	const std::string& kernelLines, const std::string& sleepLines);

// The facts of the sources the options name.
std::vector<SourceFacts> CollectFacts(const ImportOptions& options);

// The sidecar lines of the imported boots: a source boot belongs to the
// imported boot whose span holds its start; a boot no source knows more of
// gets no line.
std::string ImportedFactsLines(const BootList& boots, const std::vector<SourceFacts>& facts);

// Appends lines to the sidecar beside the log at logPath, whose lock the
// caller holds. False, with a reason, when they could not be written.
bool WriteImportedFacts(const std::string& logPath, const std::string& lines, std::string* error);
