// Node monitoring: a looper hears of changes to a file as B_NODE_MONITOR
// messages, which arrive through the program's one message queue in the
// order the changes were seen, like any other message.
//
// The names of the call, the flags, the opcodes and the fields are the
// kit's own choice, in the style of the application API, whose description
// this kit follows names none for node monitoring; so are their values.
//
// Unlike a watch of a node by its identity, a watch here follows a path: it
// covers the file the path names now and every file that comes to be named
// by it later, so that a file replaced by a rename (an atomic rewrite), or
// deleted and made again, stays watched. Call it from the main thread.
#pragma once

#include "SupportDefs.h"

class BLooper;

enum : uint32 {
	B_NODE_MONITOR = 'NDMN',
};

// The flags of watch_node().
enum : uint32 {
	B_STOP_WATCHING = 0x0000,
	// The path comes to name a file, or stops naming one.
	B_WATCH_NAME = 0x0001,
	// The size or the modification time of the file the path names changes
	// (as its status tells; a change of its mode or owner is not reported).
	B_WATCH_STAT = 0x0002,
};

// The "opcode" field (int32) of a B_NODE_MONITOR message. Each message also
// carries "path" (string): the path as given to watch_node().
enum : int32 {
	// A file was made at the path (B_WATCH_NAME).
	B_ENTRY_CREATED = 1,
	// The path no longer names a file: it was deleted or moved away
	// (B_WATCH_NAME). Also sent, whatever the flags, when the directory that
	// holds the path is deleted or moved: the watch then waits, on the
	// nearest directory above that exists, for the path's directory to be
	// back, and goes on from there (B_ENTRY_CREATED once the path names a
	// file again). It ends only when no directory above can be watched.
	B_ENTRY_REMOVED = 2,
	// Another file was moved to the path, replacing whatever was there
	// (B_WATCH_NAME).
	B_ENTRY_MOVED = 3,
	// The file at the path changed (B_WATCH_STAT); "fields" says how.
	B_STAT_CHANGED = 4,
};

// The "fields" field (int32) of B_STAT_CHANGED: what changed since the
// last message, one or both of these. An append changes both; a touch (the
// daemon's heartbeat) only the modification time.
enum : int32 {
	B_STAT_SIZE = 0x0001,
	B_STAT_MODIFICATION_TIME = 0x0002,
};

// Starts watching path for target with flags (B_WATCH_NAME, B_WATCH_STAT or
// both), or changes the flags of target's watch of path; B_STOP_WATCHING
// ends that watch. The file need not exist yet, but its directory must.
// Writes seen in one turn of the loop come as one message. A watch ends
// when its looper is deleted; messages already queued when a watch ends
// still arrive.
//
// Answers B_OK; B_BAD_VALUE for a null or empty path, a path that ends in
// "/", a null target, unknown flags, or B_STOP_WATCHING for a watch that
// does not exist; B_ENTRY_NOT_FOUND when the directory does not exist;
// B_NO_MEMORY when the system's limit of watches is reached; or the status
// of the host's refusal (B_PERMISSION_DENIED, ...).
status_t watch_node(const char* path, uint32 flags, BLooper* target);

// Ends every watch of target. Answers B_BAD_VALUE for a null target.
status_t stop_watching(BLooper* target);
