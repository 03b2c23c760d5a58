/*
 * Checks the arguments of the public calls and passes them on to the one NodeMonitorHost, whose
 * Watch() needs a path of at least one character.
 */
#include "NodeMonitor.h"

#include "NodeMonitorHost.h"

status_t watch_node(const char* path, uint32 flags, BLooper* target)
{
	if (path == nullptr || path[0] == '\0' || target == nullptr
		|| (flags & ~(B_WATCH_NAME | B_WATCH_STAT)) != 0)
		return B_BAD_VALUE;
	kit::NodeMonitorHost& host = kit::NodeMonitorHost::Default();
	// B_STOP_WATCHING is 0, so it is compared as a value and not tested as a bit.
	if (flags == B_STOP_WATCHING)
		return host.Stop(path, target);
	return host.Watch(path, flags, target);
}

status_t stop_watching(BLooper* target)
{
	if (target == nullptr)
		return B_BAD_VALUE;
	kit::NodeMonitorHost::Default().StopAll(target);
	return B_OK;
}
