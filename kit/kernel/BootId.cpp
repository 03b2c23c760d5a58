/*
 * Reads the boot id with one successful read, cut to the caller's buffer less its terminator, and
 * trims trailing newlines and spaces; an id left empty is an error.
 */
#include "OS.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

status_t get_boot_id(char* id, size_t size)
{
	if (id == nullptr || size == 0)
		return B_BAD_VALUE;
	const char* path = std::getenv("UPTRAQ_BOOT_ID_FILE");
	if (path == nullptr || path[0] == '\0')
		path = "/proc/sys/kernel/random/boot_id";
	int fd = open(path, O_RDONLY | O_CLOEXEC);
	if (fd < 0)
		return status_from_errno(errno);
	ssize_t got;
	do {
		got = read(fd, id, size - 1);
	} while (got < 0 && errno == EINTR);
	// close() may change errno, so the read's error is kept first.
	const int error = errno;
	close(fd);
	if (got < 0)
		return status_from_errno(error);
	while (got > 0 && (id[got - 1] == '\n' || id[got - 1] == ' '))
		got--;
	id[got] = '\0';
	return got > 0 ? B_OK : B_ERROR;
}
