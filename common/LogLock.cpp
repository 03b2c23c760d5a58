#include "LogLock.h"

#include <FileReplace.h>
#include <sys/stat.h>

status_t open_log_as_writer(const char* path, BFile* file, uint32 extraMode, std::string* refusal)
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
	uid_t owner = 0;
	uint32 links = 0;
	struct stat directory {};
	status = file->GetOwnerAndLinks(&owner, &links);
	if (status == B_OK && links > 1 && owner != 0
		&& (stat(kit::directory_of(path).c_str(), &directory) != 0 || owner != directory.st_uid)) {
		if (refusal != nullptr)
			*refusal = std::string(path) + " is a hard link of user " + std::to_string(owner)
				+ ", who does not own its directory; nothing is written through another user's "
				  "link";
		status = B_PERMISSION_DENIED;
	}
	if (status == B_OK)
		status = file->Lock();
	if (status != B_OK)
		file->Unset();
	return status;
}
