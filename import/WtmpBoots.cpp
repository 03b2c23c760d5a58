#include "WtmpBoots.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utmp.h>

namespace {

// Whether the fixed-size field holds name, padded with NULs.
template <size_t N>
bool field_is(const char (&field)[N], const char* name)
{
	return strncmp(field, name, N) == 0;
}

WtmpRecord::Kind kind_of(const struct utmp& entry)
{
	if (entry.ut_type == BOOT_TIME && field_is(entry.ut_user, "reboot"))
		return WtmpRecord::Reboot;
	if (entry.ut_type == RUN_LVL && field_is(entry.ut_user, "shutdown"))
		return WtmpRecord::Shutdown;
	return WtmpRecord::Other;
}

} // namespace

BootList WtmpBootsFrom(std::vector<WtmpRecord> records)
{
	// Rotated files and clock steps can leave records out of order; a stable
	// sort keeps a shutdown before the reboot that follows it in the same
	// second.
	std::stable_sort(records.begin(), records.end(),
		[](const WtmpRecord& a, const WtmpRecord& b) { return a.time < b.time; });

	BootList boots;
	bool inBoot = false;
	bool ended = false;
	Boot boot;
	boot.source = BootSource::Wtmp;
	for (const WtmpRecord& record : records) {
		if (record.kind == WtmpRecord::Reboot) {
			if (inBoot)
				boots.push_back(boot);
			inBoot = true;
			ended = false;
			boot.start = record.time;
			boot.end = record.time;
			boot.clean = false;
		} else if (inBoot && !ended) {
			boot.end = record.time;
			if (record.kind == WtmpRecord::Shutdown) {
				boot.clean = true;
				ended = true;
			}
		}
	}
	if (inBoot && ended)
		boots.push_back(boot);
	return boots;
}

bool ReadWtmpFile(const std::string& path, std::vector<WtmpRecord>* records, bool* missing,
	std::string* error, std::vector<WtmpKernel>* kernels)
{
	*missing = false;
	FILE* in = fopen(path.c_str(), "rbe");
	if (in == nullptr) {
		*missing = errno == ENOENT;
		*error = "cannot read " + path + ": " + std::strerror(errno);
		return false;
	}
	struct utmp entry;
	while (fread(&entry, sizeof entry, 1, in) == 1) {
		WtmpRecord record;
		record.kind = kind_of(entry);
		// Times are unsigned, as in the log: valid until 2106.
		record.time = static_cast<uint32>(entry.ut_tv.tv_sec);
		if (kernels != nullptr && record.kind == WtmpRecord::Reboot)
			kernels->push_back({record.time,
				std::string(entry.ut_host, strnlen(entry.ut_host, sizeof entry.ut_host))});
		records->push_back(record);
	}
	const bool failed = ferror(in) != 0;
	const int readError = errno;
	fclose(in);
	if (failed) {
		*error = "cannot read " + path + ": " + std::strerror(readError);
		return false;
	}
	return true;
}
