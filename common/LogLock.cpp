#include "LogLock.h"

status_t open_log_as_writer(const char* path, BFile* file, uint32 extraMode)
{
	status_t status = file->SetToRegularFile(path, B_READ_WRITE | extraMode);
	if (status == B_PERMISSION_DENIED || status == B_READ_ONLY_DEVICE) {
		// Not writable here, but another writer may still hold it: that is
		// the answer then, whoever this process is.
		if (file->SetToRegularFile(path, B_READ_ONLY) == B_OK && file->Lock() == B_BUSY)
			status = B_BUSY;
		file->Unset();
		return status;
	}
	if (status != B_OK)
		return status;
	status = file->Lock();
	if (status != B_OK)
		file->Unset();
	return status;
}
