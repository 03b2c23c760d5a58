// Reading a small file that must be a regular file. Not part of the
// application API: a kit helper for programs that read a file another
// program or the user may have replaced by something else.
#pragma once

#include "SupportDefs.h"

namespace kit {

// Reads up to size bytes from the start of the regular file at path. The
// file is opened without blocking and checked before anything is read, so a
// FIFO, device or socket at path never makes the caller wait. Answers the
// bytes read, or B_ENTRY_NOT_FOUND, B_BAD_TYPE or B_IS_A_DIRECTORY (not a
// regular file), B_BAD_VALUE (a null path) or another negative status code.
// A symbolic link is followed.
ssize_t read_regular_file(const char* path, void* buffer, size_t size);

} // namespace kit
