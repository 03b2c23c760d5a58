// A regular file, opened for one operation at a time.
#pragma once

#include "Node.h"
#include "StorageDefs.h"

class BFile : public BNode {
public:
	BFile() = default;

	// Opens path with an open mode of StorageDefs.h (B_READ_ONLY,
	// B_READ_WRITE | B_CREATE_FILE, ... | B_ERASE_FILE). A file it creates is
	// readable by everyone (0644 before the umask). Any node open before is
	// closed first.
	status_t SetTo(const char* path, uint32 openMode);
	// Not in the application API: as SetTo, for a file that must be a
	// regular file. A symbolic link at path's leaf is not followed
	// (B_LINK_LIMIT) unless followLeafLink; a directory, FIFO, socket or
	// device there is refused (B_BAD_TYPE, B_IS_A_DIRECTORY) without a read
	// or write, and without waiting for a FIFO's other end.
	status_t SetToRegularFile(const char* path, uint32 openMode, bool followLeafLink = false);

	// Answer the bytes moved, or a negative status code.
	ssize_t Read(void* buffer, size_t size);
	ssize_t Write(const void* buffer, size_t size);
	// The same at position, which the file position does not follow.
	ssize_t ReadAt(off_t position, void* buffer, size_t size);
	ssize_t WriteAt(off_t position, const void* buffer, size_t size);
	// Answers the new position, or a negative status code.
	off_t Seek(off_t offset, int32 seekMode);
	off_t Position() const;
	status_t SetSize(off_t size);
};
