/*
 * Gathers many descriptors behind one epoll descriptor and runs the handler of each that is
 * readable. Add() creates that descriptor on first use, and HandleReady() polls it without
 * waiting.
 */
#include "LoopSources.h"

#include <cerrno>
#include <sys/epoll.h>
#include <unistd.h>

namespace kit {

LoopSources& LoopSources::Default()
{
	// Never destroyed: a source may go away during the program's exit.
	static LoopSources* sources = new LoopSources;
	return *sources;
}

status_t LoopSources::Add(int fd, std::function<void()> onReadable)
{
	if (fd < 0 || !onReadable)
		return B_BAD_VALUE;
	if (fEpollFd < 0) {
		fEpollFd = epoll_create1(EPOLL_CLOEXEC);
		if (fEpollFd < 0)
			return status_from_errno(errno);
	}
	epoll_event event{};
	event.events = EPOLLIN;
	event.data.fd = fd;
	// Adding a descriptor again replaces its handler.
	const int operation = fHandlers.count(fd) != 0 ? EPOLL_CTL_MOD : EPOLL_CTL_ADD;
	if (epoll_ctl(fEpollFd, operation, fd, &event) != 0)
		return status_from_errno(errno);
	fHandlers[fd] = std::move(onReadable);
	return B_OK;
}

// Call this before closing fd, because the kernel forgets a closed descriptor while fHandlers
// would still list it.
void LoopSources::Remove(int fd)
{
	if (fHandlers.erase(fd) != 0)
		epoll_ctl(fEpollFd, EPOLL_CTL_DEL, fd, nullptr);
}

void LoopSources::HandleReady()
{
	if (fEpollFd < 0)
		return;
	epoll_event events[8];
	const int ready = epoll_wait(fEpollFd, events, 8, 0);
	for (int i = 0; i < ready; i++) {
		auto handler = fHandlers.find(events[i].data.fd);
		// An earlier handler in this batch may have removed this source.
		if (handler == fHandlers.end())
			continue;
		// A copy: the handler may remove its own source.
		std::function<void()> onReadable = handler->second;
		onReadable();
	}
}

} // namespace kit
