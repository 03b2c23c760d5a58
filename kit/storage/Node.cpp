/*
 * Answers questions about a file from fstat on an open descriptor or lstat on a path, and closes,
 * syncs and locks nodes. The BStatable getters take their descriptor from the derived class
 * through Descriptor() and write a result only when the status call succeeded. A descriptor below
 * zero means the node is not open, which these methods answer with B_NO_INIT.
 */
#include "Node.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

status_t stat_descriptor(int fd, struct stat* info)
{
	if (fd < 0)
		return B_NO_INIT;
	return fstat(fd, info) == 0 ? B_OK : status_from_errno(errno);
}

} // namespace

status_t get_node_at(const char* path, node_ref* ref, off_t* size)
{
	struct stat info {};
	if (path == nullptr)
		return B_BAD_VALUE;
	if (lstat(path, &info) != 0)
		return status_from_errno(errno);
	ref->device = info.st_dev;
	ref->node = info.st_ino;
	*size = info.st_size;
	return B_OK;
}

status_t BStatable::GetSize(off_t* size) const
{
	struct stat info {};
	status_t status = stat_descriptor(Descriptor(), &info);
	if (status == B_OK)
		*size = info.st_size;
	return status;
}

status_t BStatable::GetNodeRef(node_ref* ref) const
{
	struct stat info {};
	status_t status = stat_descriptor(Descriptor(), &info);
	if (status == B_OK) {
		ref->device = info.st_dev;
		ref->node = info.st_ino;
	}
	return status;
}

status_t BStatable::GetOwnerAndLinks(uid_t* owner, uint32* links) const
{
	struct stat info {};
	const status_t status = stat_descriptor(Descriptor(), &info);
	if (status == B_OK) {
		*owner = info.st_uid;
		*links = static_cast<uint32>(info.st_nlink);
	}
	return status;
}

status_t BStatable::GetModificationTime(time_t* seconds) const
{
	struct stat info {};
	status_t status = stat_descriptor(Descriptor(), &info);
	if (status == B_OK)
		*seconds = info.st_mtim.tv_sec;
	return status;
}

status_t BStatable::SetModificationTime(time_t seconds) const
{
	if (Descriptor() < 0)
		return B_NO_INIT;
	// The first entry is the access time, which UTIME_OMIT leaves alone, the second the
	// modification time with its nanoseconds set to zero.
	const timespec times[2] = {{0, UTIME_OMIT}, {seconds, 0}};
	if (futimens(Descriptor(), times) != 0)
		return status_from_errno(errno);
	return B_OK;
}

BNode::~BNode()
{
	Unset();
}

status_t BNode::InitCheck() const
{
	return fFd >= 0 ? B_OK : B_NO_INIT;
}

void BNode::Unset()
{
	if (fFd >= 0)
		close(fFd);
	// Without this a second Unset, or the destructor after one, would close a number the system
	// may have given to another file.
	fFd = -1;
}

status_t BNode::Sync() const
{
	if (fFd < 0)
		return B_NO_INIT;
	if (fdatasync(fFd) != 0)
		return status_from_errno(errno);
	return B_OK;
}

status_t BNode::Lock()
{
	if (fFd < 0)
		return B_NO_INIT;
	int result;
	do {
		// Only a call broken off by a signal is repeated. With LOCK_NB a lock held elsewhere fails
		// at once and ends the loop.
		result = flock(fFd, LOCK_EX | LOCK_NB);
	} while (result != 0 && errno == EINTR);
	return result == 0 ? B_OK : status_from_errno(errno);
}

status_t BNode::Unlock()
{
	if (fFd < 0)
		return B_NO_INIT;
	return flock(fFd, LOCK_UN) == 0 ? B_OK : status_from_errno(errno);
}
