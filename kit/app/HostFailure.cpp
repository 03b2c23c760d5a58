/*
 * Prints one line for a failed host call and turns its errno into a status other than B_OK.
 */
#include "HostFailure.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace kit {

status_t report_host_failure(const char* what, int error)
{
	std::fprintf(stderr, "%s: %s: %s\n", program_invocation_short_name, what, std::strerror(error));
	const status_t status = status_from_errno(error);
	return status != B_OK ? status : B_ERROR;
}

} // namespace kit
