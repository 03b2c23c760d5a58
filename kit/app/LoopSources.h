// Every descriptor the application's loop watches besides its message
// queue: the termination signals, the single-launch socket, the descriptor
// the program watches (BApplication::WatchDescriptor) and the kit's own (the
// node monitor's inotify), gathered behind one epoll descriptor, so that
// either loop (the plain poll() and the host toolkit's) watches a single
// descriptor however many sources come and go. Not part of the application
// API: for the kit's own parts.
#pragma once

#include <functional>
#include <map>

#include "SupportDefs.h"

namespace kit {

class LoopSources {
public:
	static LoopSources& Default();

	// Readable while a source is; -1 until the first source is added (a
	// program that adds none makes no descriptor for them).
	int Fd() const { return fEpollFd; }

	// From now on the loop calls onReadable whenever fd is readable; the
	// handler must drain fd, or Remove it until it is drained. Adding fd
	// again replaces its handler. Answers B_OK or the host's refusal.
	status_t Add(int fd, std::function<void()> onReadable);
	// Stops watching fd; call it before fd is closed.
	void Remove(int fd);

	// Calls the handler of each source that is readable now.
	void HandleReady();

private:
	LoopSources() = default;

	int fEpollFd = -1;
	std::map<int, std::function<void()>> fHandlers;
};

} // namespace kit
