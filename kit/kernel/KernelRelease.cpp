/*
 * Copies the release text from uname() whole or not at all: a release of 5 characters needs a size
 * of at least 6, else B_BAD_VALUE.
 */
#include "OS.h"

#include <cerrno>
#include <cstring>
#include <sys/utsname.h>

status_t get_kernel_release(char* release, size_t size)
{
	if (release == nullptr || size == 0)
		return B_BAD_VALUE;
	utsname names{};
	if (uname(&names) != 0)
		return status_from_errno(errno);
	const size_t length = strnlen(names.release, sizeof names.release);
	if (length == 0 || length >= size)
		return length == 0 ? B_ERROR : B_BAD_VALUE;
	std::memcpy(release, names.release, length + 1);
	return B_OK;
}
