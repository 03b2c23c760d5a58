/*
 * Ties a start time to the kernel's boot id through a one-line file. The constructor settles the
 * path and reads the id once; Remember writes id and time, and Match reads them back and compares.
 * Without an id, neither touches the file.
 */
#include "BootIdentity.h"

#include <File.h>
#include <FileReplace.h>
#include <OS.h>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char kStateLeaf[] = "uptraqd.boot";

const char* non_empty_env(const char* name)
{
	const char* value = std::getenv(name);
	// A variable set to nothing counts as unset.
	return value != nullptr && value[0] != '\0' ? value : nullptr;
}

} // namespace

BootIdentity::BootIdentity()
{
	const char* dir = non_empty_env("UPTRAQ_LOG_DIR");
	if (dir == nullptr)
		dir = non_empty_env("STATE_DIRECTORY");
	fPath.SetTo(dir != nullptr ? dir : "/var/lib/uptraqd");
	fPath.Append(kStateLeaf);
	char id[64];
	if (get_boot_id(id, sizeof id) == B_OK)
		fBootId = id;
}

BootMatch BootIdentity::Match(int64 startTime) const
{
	if (fBootId.empty())
		return BootMatch::UNKNOWN;
	BFile file;
	if (file.SetToRegularFile(fPath.Path(), B_READ_ONLY) != B_OK)
		return BootMatch::UNKNOWN;
	char line[128];
	const ssize_t got = file.Read(line, sizeof line - 1);
	if (got <= 0)
		return BootMatch::UNKNOWN;
	line[got] = '\0';
	char id[64];
	int64 stored = 0;
	char end = 0;
	// The %c must take the newline: a line cut off within its number converts only two fields and
	// is refused, rather than read as a smaller time. The width 63 leaves room in id for the zero.
	if (std::sscanf(line, "%63s %" SCNd64 "%c", id, &stored, &end) != 3 || end != '\n'
		|| stored != startTime)
		return BootMatch::UNKNOWN;
	return fBootId == id ? BootMatch::THIS_BOOT : BootMatch::OTHER_BOOT;
}

status_t BootIdentity::Remember(int64 startTime)
{
	if (fBootId.empty())
		return B_NO_INIT;
	char line[128];
	const int length
		= std::snprintf(line, sizeof line, "%s %" PRId64 "\n", fBootId.c_str(), startTime);
	// The file is the daemon's own entry: whatever is there is replaced,
	// never followed.
	kit::WriteRules rules;
	rules.kind = kit::WriteTo::OwnEntry;
	rules.newMode = 0644;
	rules.exactMode = true;
	return kit::write_file(fPath.Path(), line, static_cast<size_t>(length), rules, &fFailure);
}
