// The command line of uptraq-import.
#pragma once

#include <string>
#include <vector>

struct ImportOptions {
	bool dryRun = false;
	bool useJournal = true;
	// The journal files to read; empty for the system journal.
	std::string journalDirectory;
	bool useWtmp = true;
	// The wtmp files to read; empty for this machine's and its rotated copy.
	std::vector<std::string> wtmpFiles;
	bool help = false;
	bool version = false;
};

struct ParsedImportOptions {
	ImportOptions options;
	std::string error; // why the command line is not usable, or empty

	bool Ok() const { return error.empty(); }
};

ParsedImportOptions ParseImportOptions(int argc, char* const* argv);

const char* ImportUsage();

// The exit statuses.
enum ImportExit {
	kImportDone = 0,     // boots were added (or listed, with --dry-run)
	kImportFailed = 1,   // a source or the log could not be read or written
	kImportUsage = 2,    // the command line is not usable
	kImportNothing = 3,  // no known boot lies before the log's first record
	kImportLogInUse = 4, // the recording service holds the log
};
