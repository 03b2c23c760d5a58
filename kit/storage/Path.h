// A file system path held as a string.
#pragma once

#include <string>

#include "SupportDefs.h"

class BPath {
public:
	BPath() = default;
	explicit BPath(const char* path);

	status_t InitCheck() const;
	status_t SetTo(const char* path);
	void Unset();

	// Appends leaf with one separator. Normalisation is not supported: the
	// path is taken as it stands whatever normalize says.
	status_t Append(const char* leaf, bool normalize = false);

	// The full path, or null when the path is empty.
	const char* Path() const;
	const char* Leaf() const;

private:
	std::string fPath;
};
