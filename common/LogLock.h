// The log has one writer at a time. Whoever changes it (the recording
// daemon for its whole run, a tool that rewrites the log) opens it through
// open_log_as_writer() and keeps the file open while it writes; the lock is
// an flock on the log file itself, so it holds whatever the environment of
// the processes, and ends when the file is closed or the process dies.
// Readers (the viewer, the report) never take or wait for it.
//
// A tool that replaces the log (writes a new file, renames it over the
// log) takes the lock on the log first, and on its new file before the
// rename, so that the daemon never writes into a file being replaced.
#pragma once

#include <File.h>
#include <StorageDefs.h>
#include <string>
#include <sys/types.h>

// Opens the log at path read-write (with B_CREATE_FILE in extraMode, created
// 0644 when missing) as a regular file, never through a symbolic link at
// its leaf, and takes the writer's lock without waiting. Answers B_OK with
// the lock held until file is unset or closed; B_BUSY when another writer
// holds it; B_LINK_LIMIT for a symbolic link, B_BAD_TYPE or
// B_IS_A_DIRECTORY for anything but a regular file; or the open's error.
// A file with more than one hard link that belongs neither to root nor to
// the owner of the directory it is in is refused (B_PERMISSION_DENIED, with
// the words in *refusal when given): a writer run as root would otherwise
// write into another user's file through a link that user made. On any
// failure file is left unset.
status_t open_log_as_writer(const char* path, BFile* file, uint32 extraMode = B_CREATE_FILE,
	std::string* refusal = nullptr);

// The process that holds the writer's lock on the log at path, as
// /proc/locks names it: by inode, and by a device number that stat(2) shares
// only on some file systems (not overlayfs), so a holder is confirmed by its
// device or by an open descriptor of the file. 0 when no one holds it or
// the holder cannot be told (no /proc, another PID namespace).
pid_t log_writer_pid(const char* path);
