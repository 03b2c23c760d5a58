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

	// Answer the bytes moved, or a negative status code.
	ssize_t Read(void* buffer, size_t size);
	ssize_t Write(const void* buffer, size_t size);
	// Answers the new position, or a negative status code.
	off_t Seek(off_t offset, int32 seekMode);
	off_t Position() const;
	status_t SetSize(off_t size);
};
