#include "WtmpBoots.h"

#include <File.h>
#include <algorithm>
#include <cstring>
#include <utmp.h>

namespace {

// Whether the fixed-size field holds name, padded with NULs.
template<size_t N>
bool field_is(const char (&field)[N], const char* name)
{
	// The comparison stops after N bytes, so a field filled to the end without a NUL is not read
	// past.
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
	// Set by the first shutdown of the current boot; later records then leave its end alone until
	// the next reboot.
	bool ended = false;
	Boot boot;
	boot.source = BootSource::Wtmp;
	for (const WtmpRecord& record : records) {
		if (record.kind == WtmpRecord::Reboot) {
			// A reboot at 100, another record at 150 and a reboot at 200 store the first boot as
			// 100-150, not clean.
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

const size_t kWtmpRecordSize = sizeof(struct utmp);
const off_t kMaxWtmpSize = off_t{256} << 20;

size_t ParseWtmpBytes(const uint8* data, size_t size, std::vector<WtmpRecord>* records,
	std::vector<WtmpKernel>* kernels)
{
	size_t at = 0;
	// The subtraction cannot wrap, since at advances only past a record that fits whole.
	for (; size - at >= sizeof(struct utmp); at += sizeof(struct utmp)) {
		struct utmp entry;
		// Copied out because data + at need not be aligned for the struct.
		std::memcpy(&entry, data + at, sizeof entry);
		WtmpRecord record;
		record.kind = kind_of(entry);
		// Times are unsigned, as in the log: valid until 2106.
		record.time = static_cast<uint32>(entry.ut_tv.tv_sec);
		// The host field may lack a closing NUL, so its length is bounded by the field's size.
		if (kernels != nullptr && record.kind == WtmpRecord::Reboot)
			kernels->push_back({record.time,
				std::string(entry.ut_host, strnlen(entry.ut_host, sizeof entry.ut_host))});
		records->push_back(record);
	}
	return size - at;
}

bool ReadWtmpFile(const std::string& path, std::vector<WtmpRecord>* records, bool* missing,
	std::string* error, std::string* note, std::vector<WtmpKernel>* kernels)
{
	*missing = false;
	BFile file;
	off_t size = 0;
	status_t status = file.SetToRegularFile(path.c_str(), B_READ_ONLY, true);
	if (status == B_OK)
		status = file.GetSize(&size);
	if (status != B_OK) {
		*missing = status == B_ENTRY_NOT_FOUND;
		*error = "cannot read " + path + ": "
			+ (status == B_BAD_TYPE ? "not a regular file" : status_text(status));
		return false;
	}
	if (size > kMaxWtmpSize) {
		*error = path + " is larger than " + std::to_string(kMaxWtmpSize >> 20)
			+ " MiB, the most uptraq-import reads of a wtmp file: it is not read (name a "
			  "smaller one with --wtmp, or leave wtmp out with --no-wtmp)";
		return false;
	}
	// In pieces of whole records: what is kept of each record is a small
	// part of it, so the memory taken is not the file's.
	std::vector<uint8> piece(kWtmpRecordSize * 1024);
	off_t at = 0;
	size_t cut = 0;
	while (at < size) {
		const size_t want = static_cast<size_t>(std::min<off_t>(size - at, piece.size()));
		const ssize_t got = file.ReadAt(at, piece.data(), want);
		if (got < 0) {
			*error = "cannot read " + path + ": " + status_text(static_cast<status_t>(got));
			return false;
		}
		if (got == 0)
			break;
		cut = ParseWtmpBytes(piece.data(), static_cast<size_t>(got), records, kernels);
		at += got - static_cast<ssize_t>(cut);
		// A part of a record at the file's end is its last record cut short;
		// before it, the rest of a short read, read again.
		if (cut > 0 && at + static_cast<off_t>(cut) >= size)
			break;
	}
	if (cut > 0)
		*note = "the last record of " + path + " is cut short (" + std::to_string(cut) + " of "
			+ std::to_string(kWtmpRecordSize) + " bytes) and is left out";
	return true;
}
