/*
 * Turns inotify events into B_NODE_MONITOR messages for the loopers that watch a path. Watch
 * enters the path in the table fWatches with a watch descriptor for its directory and, if the file
 * exists, one for the file. HandleEvents, registered with the loop, brings the table up to date
 * while it gathers messages and given-up descriptors in two lists. Descriptors are released and
 * messages posted only after that, because entries can share a descriptor and a failed post erases
 * entries. An entry whose directory vanishes waits on a directory above through Follow.
 */
#include "NodeMonitorHost.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include "FileReplace.h"
#include "LoopSources.h"
#include "Looper.h"
#include "NodeMonitor.h"

namespace kit {

namespace {

// inotify keeps one watch per inode, whose mask a second add would replace:
// a directory can be both one watch's directory and another's file.
constexpr uint32 kDirectoryMask = IN_CREATE | IN_MOVED_TO | IN_DELETE | IN_MOVED_FROM
	| IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR | IN_MASK_ADD;
constexpr uint32 kFileMask = IN_MODIFY | IN_ATTRIB | IN_MASK_ADD;
// Where a watch waits for its directory to come back.
constexpr uint32 kAncestorMask
	= IN_CREATE | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR | IN_MASK_ADD;

// inotify says ENOSPC when the user's limit of watches is reached: no disk
// is full.
status_t watch_status(int error)
{
	return error == ENOSPC ? B_NO_MEMORY : status_from_errno(error);
}

int64 nanoseconds(const timespec& time)
{
	return static_cast<int64>(time.tv_sec) * 1000000000 + time.tv_nsec;
}

} // namespace

NodeMonitorHost& NodeMonitorHost::Default()
{
	// Never destroyed: loopers deleted during the program's exit may still
	// end their watches here.
	static NodeMonitorHost* host = new NodeMonitorHost;
	return *host;
}

// Makes the one inotify descriptor on first use. fFd is set only once the loop has accepted it, so
// after a failure the next Watch starts afresh.
status_t NodeMonitorHost::Open()
{
	if (fFd >= 0)
		return B_OK;
	const int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
	if (fd < 0)
		return watch_status(errno);
	const status_t added = LoopSources::Default().Add(fd, [this] { HandleEvents(); });
	if (added != B_OK) {
		close(fd);
		return added;
	}
	fFd = fd;
	return B_OK;
}

status_t NodeMonitorHost::Watch(const std::string& path, uint32 flags, BLooper* looper)
{
	const LooperTarget target(looper);
	// path must not be empty here, as back() of an empty string is undefined.
	if (path.back() == '/')
		return B_BAD_VALUE;
	for (NodeWatch& watch : fWatches) {
		if (watch.path == path && watch.target == target) {
			watch.flags = flags;
			return B_OK;
		}
	}
	const status_t opened = Open();
	if (opened != B_OK)
		return opened;
	// The directory is watched before the file is looked at, so a file made in between is either
	// found by Arm or told by an event.
	const int directoryWd = inotify_add_watch(fFd, directory_of(path).c_str(), kDirectoryMask);
	if (directoryWd < 0)
		return errno == ENOTDIR ? B_ENTRY_NOT_FOUND : watch_status(errno);
	fWatches.push_back(NodeWatch{path, flags, target, directoryWd, -1, -1, false, 0, 0, 0, 0});
	std::vector<int> released;
	// A file that does not exist yet is no failure: the directory's watch will tell of its making.
	if (!Arm(fWatches.back(), &released) && errno != ENOENT && errno != ENOTDIR) {
		const status_t refused = watch_status(errno);
		// The entry must go first, since Release keeps a descriptor that the table still names.
		fWatches.pop_back();
		Release(directoryWd);
		return refused;
	}
	return B_OK;
}

bool NodeMonitorHost::Arm(NodeWatch& watch, std::vector<int>* released)
{
	// The old descriptor is only noted, not removed. If the path still names the same inode,
	// inotify answers the same number, say 7, and Release(7) later finds it in use and keeps it.
	released->push_back(watch.fileWd);
	watch.fileWd = inotify_add_watch(fFd, watch.path.c_str(), kFileMask);
	// The status is read after the watch is set, so a write in between is already in the noted
	// values and its event then yields no change.
	struct stat info {};
	watch.exists = watch.fileWd >= 0 && stat(watch.path.c_str(), &info) == 0;
	watch.device = watch.exists ? info.st_dev : 0;
	watch.node = watch.exists ? info.st_ino : 0;
	watch.size = watch.exists ? info.st_size : 0;
	watch.modified = watch.exists ? nanoseconds(info.st_mtim) : 0;
	return watch.exists;
}

// Removes a descriptor once no entry uses it. Callers change the table first, or the search below
// would find their own old use.
void NodeMonitorHost::Release(int wd)
{
	if (wd < 0)
		return;
	for (const NodeWatch& watch : fWatches) {
		if (watch.directoryWd == wd || watch.fileWd == wd || watch.ancestorWd == wd)
			return;
	}
	// Fails harmlessly for a file already gone: inotify dropped its watch.
	inotify_rm_watch(fFd, wd);
}

status_t NodeMonitorHost::Stop(const std::string& path, BLooper* looper)
{
	const LooperTarget target(looper);
	auto found = std::find_if(fWatches.begin(), fWatches.end(),
		[&](const NodeWatch& watch) { return watch.path == path && watch.target == target; });
	if (found == fWatches.end())
		return B_BAD_VALUE;
	// Copied out because erase makes found invalid.
	const int wds[] = {found->directoryWd, found->fileWd, found->ancestorWd};
	fWatches.erase(found);
	for (int wd : wds)
		Release(wd);
	return B_OK;
}

void NodeMonitorHost::StopAll(BLooper* looper)
{
	StopAll(LooperTarget(looper));
}

void NodeMonitorHost::StopAll(const LooperTarget& target)
{
	std::vector<int> released;
	for (auto it = fWatches.begin(); it != fWatches.end();) {
		if (it->target != target) {
			++it;
			continue;
		}
		released.push_back(it->directoryWd);
		released.push_back(it->fileWd);
		released.push_back(it->ancestorWd);
		it = fWatches.erase(it);
	}
	for (int wd : released)
		Release(wd);
}

// Compares the file with the noted size and time, then notes the new ones. It answers -1 when the
// path no longer names the noted node, 0 when nothing differs, else the changed fields: growing
// from 100 to 140 bytes with a new time gives 1 | 2 = 3.
int32 NodeMonitorHost::TakeStatChanges(NodeWatch& watch)
{
	struct stat info {};
	if (!watch.exists || stat(watch.path.c_str(), &info) != 0 || info.st_dev != watch.device
		|| info.st_ino != watch.node)
		return -1;
	int32 fields = 0;
	if (info.st_size != watch.size)
		fields |= B_STAT_SIZE;
	if (nanoseconds(info.st_mtim) != watch.modified)
		fields |= B_STAT_MODIFICATION_TIME;
	watch.size = info.st_size;
	watch.modified = nanoseconds(info.st_mtim);
	return fields;
}

void NodeMonitorHost::Queue(std::vector<Pending>* pending, const NodeWatch& watch, int32 opcode,
	int32 fields)
{
	// A lost directory is reported whatever the flags. The caller sets directoryWd to -1 before
	// queuing, which tells this case from a plain deletion.
	const bool ends = opcode == B_ENTRY_REMOVED && watch.directoryWd < 0;
	const uint32 needed = opcode == B_STAT_CHANGED ? B_WATCH_STAT : B_WATCH_NAME;
	if ((watch.flags & needed) == 0 && !ends)
		return;
	// Alike changes in a row (the writes of one record) make one message.
	for (auto it = pending->rbegin(); it != pending->rend(); ++it) {
		if (it->target != watch.target || it->path != watch.path)
			continue;
		if (it->opcode == B_STAT_CHANGED && opcode == B_STAT_CHANGED) {
			it->fields |= fields;
			return;
		}
		// Only the latest change of this target and path may be merged into, so a deletion between
		// two writes keeps its place in the order.
		break;
	}
	pending->push_back(Pending{watch.target, watch.path, opcode, fields});
}

// Answers true while the watch still has a directory or an ancestor to wait on, false when nothing
// above can be watched.
bool NodeMonitorHost::Follow(NodeWatch& watch, std::vector<Pending>* pending,
	std::vector<int>* released)
{
	const std::string directory = directory_of(watch.path);
	// Made again one level after another (mkdir -p): each time the nearest
	// directory that exists is watched, whether a deeper one came
	// meanwhile is looked at again.
	for (int round = 0; round < PATH_MAX; round++) {
		const int wd = inotify_add_watch(fFd, directory.c_str(), kDirectoryMask);
		if (wd >= 0) {
			released->push_back(watch.ancestorWd);
			watch.ancestorWd = -1;
			watch.directoryWd = wd;
			if (Arm(watch, released))
				Queue(pending, watch, B_ENTRY_CREATED);
			return true;
		}
		std::string above = directory;
		int aboveWd = -1;
		// Climbs one level at a time until a directory can be watched or directory_of gives back
		// its own argument, as it does for ".".
		for (std::string next = directory_of(above); aboveWd < 0 && next != above;
			 next = directory_of(above)) {
			above = next;
			aboveWd = inotify_add_watch(fFd, above.c_str(), kAncestorMask);
		}
		if (aboveWd < 0) {
			released->push_back(watch.ancestorWd);
			watch.ancestorWd = -1;
			return false;
		}
		// The same ancestor twice running means nothing deeper appeared meanwhile. For /a/b/c/file
		// with only /a there, round one watches /a and round two meets /a again and stops. Had
		// /a/b been made in between, round two would move to it.
		if (aboveWd == watch.ancestorWd)
			return true;
		released->push_back(watch.ancestorWd);
		watch.ancestorWd = aboveWd;
	}
	return false;
}

// Events were lost, so each entry is compared with the disk instead. A different node at the path
// counts as moved there if a file was known before, otherwise as created.
void NodeMonitorHost::Resync(std::vector<Pending>* pending, std::vector<int>* released)
{
	for (NodeWatch& watch : fWatches) {
		if (watch.directoryWd < 0) {
			Follow(watch, pending, released);
			continue;
		}
		const bool existed = watch.exists;
		const int32 fields = TakeStatChanges(watch);
		if (fields > 0)
			Queue(pending, watch, B_STAT_CHANGED, fields);
		if (fields >= 0)
			continue;
		if (Arm(watch, released))
			Queue(pending, watch, existed ? B_ENTRY_MOVED : B_ENTRY_CREATED);
		else if (existed)
			Queue(pending, watch, B_ENTRY_REMOVED);
	}
}

void NodeMonitorHost::HandleEvents()
{
	std::vector<Pending> pending;
	std::vector<int> released;
	// Holds at least 16 events with the longest names, aligned because the bytes are read in place
	// as inotify_event.
	alignas(inotify_event) char buffer[16 * (sizeof(inotify_event) + NAME_MAX + 1)];
	bool overflowed = false;
	for (;;) {
		const ssize_t length = read(fFd, buffer, sizeof buffer);
		// The descriptor does not block, so read fails once the queue is empty and that ends the
		// loop.
		if (length <= 0)
			break;
		for (ssize_t at = 0; at < length;) {
			const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
			// len counts the name with its padding: a 16-byte header and a len of 16 move on 32
			// bytes.
			at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
			if (event->mask & IN_Q_OVERFLOW) {
				overflowed = true;
				continue;
			}
			const char* name = event->len > 0 ? event->name : "";
			// One event is offered to every entry, as several may share its descriptor.
			for (NodeWatch& watch : fWatches) {
				if (event->wd == watch.fileWd && (event->mask & (IN_MODIFY | IN_ATTRIB))) {
					const int32 fields = TakeStatChanges(watch);
					// A change of mode gives 0 and a replaced file -1. Neither is reported here;
					// the directory's events tell of the replacement.
					if (fields > 0)
						Queue(&pending, watch, B_STAT_CHANGED, fields);
					continue;
				}
				if (event->wd == watch.ancestorWd && watch.ancestorWd >= 0) {
					if (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) {
						released.push_back(watch.ancestorWd);
						watch.ancestorWd = -1;
					}
					Follow(watch, &pending, &released);
					continue;
				}
				if (event->wd != watch.directoryWd || watch.directoryWd < 0)
					continue;
				if (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) {
					released.push_back(watch.directoryWd);
					released.push_back(watch.fileWd);
					watch.directoryWd = -1;
					watch.fileWd = -1;
					watch.exists = false;
					Queue(&pending, watch, B_ENTRY_REMOVED);
					// The watch waits for the directory to come back.
					Follow(watch, &pending, &released);
				} else if (leaf_of(watch.path) != name) {
					continue;
				} else if (event->mask & (IN_CREATE | IN_MOVED_TO)) {
					// The file may be gone again already. The creation is still queued, and the
					// deletion's own event follows it.
					Arm(watch, &released);
					Queue(&pending, watch,
						event->mask & IN_CREATE ? B_ENTRY_CREATED : B_ENTRY_MOVED);
				} else if (event->mask & (IN_DELETE | IN_MOVED_FROM)) {
					released.push_back(watch.fileWd);
					watch.fileWd = -1;
					watch.exists = false;
					Queue(&pending, watch, B_ENTRY_REMOVED);
				}
			}
		}
	}
	if (overflowed)
		Resync(&pending, &released);
	// A watch with nothing left to watch is over.
	fWatches.erase(std::remove_if(fWatches.begin(), fWatches.end(),
					   [](const NodeWatch& watch) {
						   // Both are negative only when Follow found no directory to wait on.
						   return watch.directoryWd < 0 && watch.ancestorWd < 0;
					   }),
		fWatches.end());
	for (int wd : released)
		Release(wd);
	// Posting waits until the table is no longer being walked, since StopAll erases from it.
	for (const Pending& change : pending) {
		BMessage message(B_NODE_MONITOR);
		message.AddInt32("opcode", change.opcode);
		message.AddString("path", change.path.c_str());
		if (change.opcode == B_STAT_CHANGED)
			message.AddInt32("fields", change.fields);
		// A looper deleted while it watched ends its watches here.
		if (change.target.Post(&message) != B_OK)
			StopAll(change.target);
	}
}

} // namespace kit
