// The files and directories the report makes for one run only. They are
// removed when the run ends, also when a termination signal ends it.
#pragma once

#include <string>

namespace temporary_files {

// Keeps path for removal on a signal; the latest added is removed first, so
// that a directory goes after what it holds.
void Add(const std::string& path);
// Forgets path: its owner removed it or gave it its final name.
void Forget(const std::string& path);

// From now on SIGINT, SIGTERM and SIGHUP end the process promptly, with exit
// status 128 + the signal, after removing what was added. Call it before any
// other thread starts: it blocks the signals for every thread and waits for
// them on a thread of its own.
void EndOnTerminationSignals();

} // namespace temporary_files
