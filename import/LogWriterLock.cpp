/*
 * Takes the exclusive flock without waiting, trying again when a signal interrupts the call.
 */
#include "LogWriterLock.h"

#include <cerrno>
#include <sys/file.h>

status_t LockLogWriter(int fd)
{
	while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
		if (errno == EINTR)
			continue;
		return errno == EWOULDBLOCK ? B_ALREADY_RUNNING : status_from_errno(errno);
	}
	return B_OK;
}
