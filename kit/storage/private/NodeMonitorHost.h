// The node monitor on inotify. Kit-internal.
//
// Each watch of a path has inotify watch its directory (files made, moved
// in or out, deleted there; the directory itself going) and the file the
// path names now (writes, attribute changes). When the path comes to name
// another file, the file watch moves to it. inotify gives one watch
// descriptor per inode, so watches of one file or one directory share it;
// it is removed when no watch uses it any more. When the directory goes,
// the watch waits on the nearest directory above it that exists for the
// next directory on the way to come, until the path's directory is back.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

#include "LooperTarget.h"
#include "SupportDefs.h"

namespace kit {

class NodeMonitorHost {
public:
	static NodeMonitorHost& Default();

	// A watch's target is checked when a change is posted: the watches of a
	// looper deleted meanwhile end then.
	status_t Watch(const std::string& path, uint32 flags, BLooper* looper);
	status_t Stop(const std::string& path, BLooper* looper);
	void StopAll(BLooper* looper);

	// Reads what inotify has seen and posts the messages it means.
	void HandleEvents();

private:
	struct NodeWatch {
		std::string path;
		uint32 flags;
		LooperTarget target;
		int directoryWd;
		int fileWd;
		// While the path's directory is missing: the nearest directory
		// above it that exists, watched for what is made in it.
		int ancestorWd;
		// The file the path named when last looked at, and its status then.
		bool exists;
		dev_t device;
		ino_t node;
		off_t size;
		int64 modified; // nanoseconds
	};
	struct Pending {
		LooperTarget target;
		std::string path;
		int32 opcode;
		int32 fields;
	};

	NodeMonitorHost() = default;
	status_t Open();
	void StopAll(const LooperTarget& target);
	// The path names a file (again, or another one): the file watch moves
	// to it. Answers whether it names one.
	bool Arm(NodeWatch& watch, std::vector<int>* released);
	// The path's directory went, or something was made where the watch
	// waits: watches the directory again when it is back (queuing
	// B_ENTRY_CREATED when the path names a file there), or else the
	// nearest directory above it that exists. Answers false when nothing
	// can be watched: the watch is over.
	bool Follow(NodeWatch& watch, std::vector<Pending>* pending, std::vector<int>* released);
	// Removes wd from inotify unless a watch still uses it.
	void Release(int wd);
	// What changed of the file watched (B_STAT_SIZE,
	// B_STAT_MODIFICATION_TIME) since it was last looked at; -1 when the
	// path no longer names it, so that a change seen is not the path's but
	// that of a file being replaced or deleted.
	static int32 TakeStatChanges(NodeWatch& watch);
	// After lost events: compares each path with what it named before.
	void Resync(std::vector<Pending>* pending, std::vector<int>* released);
	static void Queue(std::vector<Pending>* pending, const NodeWatch& watch, int32 opcode,
		int32 fields = 0);

	int fFd = -1;
	std::vector<NodeWatch> fWatches;
};

} // namespace kit
