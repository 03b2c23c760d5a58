// The write side of the sidecar of boot facts (BootFacts.h), with the care
// the log is written with: its one writer holds the log's lock and also
// locks the sidecar itself; it never follows a symbolic link at the
// sidecar's path; each append is one write, forced to the disk before it
// counts; a torn tail is cut off before the first append; and the file
// never grows past BootFactsTable::kMaxSize. A failure is reported on
// standard error with the path and the reason, once until that step works
// again.
#pragma once

#include <File.h>
#include <string>

class BootFactsWriter {
public:
	explicit BootFactsWriter(std::string path);

	// Makes the sidecar at the path open for appending, opening it (created
	// when missing) when it is not open yet or no longer the file at the
	// path (deleted or replaced). *fresh tells whether it is a file this
	// writer has appended nothing to yet. B_BUSY when another writer holds
	// it.
	status_t Ready(bool* fresh);
	// Appends lines, each ending in a newline, in one write, and forces
	// them to the disk. On a failure nothing of them is left in the file
	// (a torn write is cut off, or cut at the next Ready) and the next
	// Ready opens the file anew.
	status_t Append(const std::string& lines);

	const std::string& Path() const { return fPath; }

private:
	enum Step { OPEN, CUT, WRITE, SYNC, STEP_COUNT };

	status_t Open();
	status_t Failed(Step step, status_t status);
	void Succeeded(Step step) { fReported[step] = B_OK; }

	std::string fPath;
	BFile fFile;
	node_ref fNode;
	off_t fSize = 0;
	status_t fReported[STEP_COUNT] = {};
};
