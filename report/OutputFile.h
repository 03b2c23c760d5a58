// A file the report writes (a picture, a page) appears whole or not at all:
// the bytes go to a temporary file beside it, which is flushed to the disk
// and then renamed to path. A failed write leaves nothing behind.
#pragma once

#include <SupportDefs.h>
#include <string>
#include <vector>

// Answers why path could not be written, or an empty text.
std::string WriteWholeFile(const std::string& path, const void* data, size_t size);

inline std::string WriteWholeFile(const std::string& path, const std::string& text)
{
	return WriteWholeFile(path, text.data(), text.size());
}
