// Replacing a whole file so that it is never seen half written. Not part of
// the application API: a kit helper for programs that save a small file in
// one piece (settings, state).
#pragma once

#include "SupportDefs.h"

namespace kit {

// Replaces the file at path with the size bytes at data. The bytes go to a
// new temporary file in the same directory ("<name>.XXXXXX", made with the
// mode of the file it replaces, or 0644 less the umask), are forced to the
// disk, and the temporary file is then renamed over path and the directory
// forced to the disk. So a reader, a kill or a power loss at any moment finds
// either the old contents whole or the new ones whole, never an empty or
// partial file. When path is a symbolic link, the file it points to is
// replaced and the link stays.
//
// Answers B_OK, or the status of the step that failed (B_BAD_VALUE for a
// null path); on failure the temporary file is removed and the file at path
// is as it was. A kill between the temporary file's creation and the rename
// leaves the temporary file behind, beside an intact file at path.
status_t replace_file(const char* path, const void* data, size_t size);

} // namespace kit
