/*
 * Translates errno values to status codes and status codes to text, both by a search of one table.
 * Several errno values may share a code, so the way back takes the first row that matches.
 */
#include "SupportDefs.h"

#include <cerrno>
#include <cstring>

namespace {

// Each status code and the errno value that stands for it; the first row of
// a code gives its text.
struct ErrnoCode {
	int error;
	status_t status;
};
const ErrnoCode kErrnoCodes[] = {
	{ENOENT, B_ENTRY_NOT_FOUND},
	{ENOTDIR, B_ENTRY_NOT_FOUND},
	{EACCES, B_PERMISSION_DENIED},
	{EPERM, B_PERMISSION_DENIED},
	{EROFS, B_READ_ONLY_DEVICE},
	{ENOMEM, B_NO_MEMORY},
	{EINVAL, B_BAD_VALUE},
	{EBADF, B_BAD_VALUE},
	{EIO, B_IO_ERROR},
	{ENOSPC, B_DEVICE_FULL},
	{EDQUOT, B_DEVICE_FULL},
	{EWOULDBLOCK, B_BUSY},
	{EISDIR, B_IS_A_DIRECTORY},
	{ELOOP, B_LINK_LIMIT},
};

} // namespace

status_t status_from_errno(int error)
{
	if (error == 0)
		return B_OK;
	for (const ErrnoCode& row : kErrnoCodes) {
		if (row.error == error)
			return row.status;
	}
	// An errno value without a row becomes the general B_ERROR.
	return B_ERROR;
}

const char* status_text(status_t status)
{
	// These codes have no row, or, as B_BUSY, one whose system text would say less.
	switch (status) {
		case B_OK:
			return "No error";
		case B_NO_INIT:
			return "Not initialised";
		case B_BAD_TYPE:
			return "Not a regular file";
		case B_BUSY:
			return "Locked by another process";
		case B_ALREADY_RUNNING:
			return "Already running";
		default:
			break;
	}
	for (const ErrnoCode& row : kErrnoCodes) {
		// B_DEVICE_FULL takes the text of ENOSPC, since that row stands before EDQUOT.
		if (row.status == status)
			return std::strerror(row.error);
	}
	return "General error";
}
