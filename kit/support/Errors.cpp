#include "SupportDefs.h"

#include <cerrno>

status_t status_from_errno(int error)
{
	switch (error) {
		case 0:
			return B_OK;
		case ENOENT:
		case ENOTDIR:
			return B_ENTRY_NOT_FOUND;
		case EACCES:
		case EPERM:
		case EROFS:
			return B_PERMISSION_DENIED;
		case ENOMEM:
			return B_NO_MEMORY;
		case EINVAL:
		case EBADF:
			return B_BAD_VALUE;
		case EIO:
			return B_IO_ERROR;
		default:
			return B_ERROR;
	}
}
