// Puts records before everything a log holds, without changing what it holds:
// the new log is written whole beside the old one, forced to the disk and
// renamed over it, so that a crash at any moment leaves the old log or the
// new one. Both files are held with the writer's lock (LogLock.h) meanwhile.
// The order makes a kill at any point safe: the old log gets its undo name
// "Uptraq.log.before-import" first, then the imported boots' facts go into
// the sidecar (readers keep only the facts of boots their log holds, so for
// the old log nothing changed), and only then does the new log take the
// log's name.
#pragma once

#include <functional>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "Boot.h"
#include "File.h"
#include "LogRecord.h"

enum class LogOpen { Ok, Busy, Failed };

class LogRewrite {
public:
	// Opens the log at path and reads it. For writing, a missing log is
	// created (0644) and the writer's lock is taken: Busy when the recording
	// service holds it. Only a regular file is taken, never through a
	// symbolic link.
	LogOpen Open(const std::string& path, bool forWriting, std::string* error);

	bool HasRecord() const { return fBytes.size() >= sizeof(LogRecord); }
	// The first record's time, unsigned.
	int64 FirstRecordTime() const;

	// Writes the records of boots, then every byte the log held, as the new
	// log, and keeps the log it replaced as BeforeImportPath. beforeRename,
	// when given, runs once the new log is on the disk and the old one kept,
	// just before the new log takes the log's name. Needs Open for writing.
	bool Prepend(const BootList& boots, std::string* error,
		const std::function<void()>& beforeRename = {});

private:
	bool KeepReplacedLog(std::string* error) const;

	std::string fPath;
	BFile fLog;
	bool fCreated = false;
	struct stat fStatus {};
	std::vector<uint8> fBytes;
};

// Where an import keeps the log it replaced: "Uptraq.log.before-import"
// beside it. Moving it back undoes the import.
std::string BeforeImportPath(const std::string& logPath);

// The log records of boots: a start record and its end record (shutdown or
// crash) each.
std::vector<uint8> RecordsOf(const BootList& boots);
