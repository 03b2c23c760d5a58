/*
 * Keeps a path as plain text, with the empty string standing for the not-initialised state.
 */
#include "Path.h"

#include <cstring>

BPath::BPath(const char* path)
{
	SetTo(path);
}

status_t BPath::InitCheck() const
{
	return fPath.empty() ? B_NO_INIT : B_OK;
}

status_t BPath::SetTo(const char* path)
{
	if (path == nullptr || path[0] == '\0') {
		fPath.clear();
		return B_BAD_VALUE;
	}
	fPath = path;
	return B_OK;
}

void BPath::Unset()
{
	fPath.clear();
}

status_t BPath::Append(const char* leaf, bool /*normalize*/)
{
	if (fPath.empty())
		return B_NO_INIT;
	if (leaf == nullptr || leaf[0] == '/')
		return B_BAD_VALUE;
	// "/tmp" and "log" give "/tmp/log"; "/" and "log" give "/log", with no second separator.
	if (fPath.back() != '/')
		fPath += '/';
	fPath += leaf;
	return B_OK;
}

const char* BPath::Path() const
{
	return fPath.empty() ? nullptr : fPath.c_str();
}

const char* BPath::Leaf() const
{
	if (fPath.empty())
		return nullptr;
	// "/tmp/log" gives "log", and "/tmp/" the empty text. The pointer leads into fPath and holds
	// until the path changes.
	const char* slash = std::strrchr(fPath.c_str(), '/');
	return slash == nullptr ? fPath.c_str() : slash + 1;
}
