#include "myLogfile.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <endian.h>

#include "FindDirectory.h"
#include "OS.h"

namespace {

const char kLeafName[] = "Uptraq.log";

// Two computations of the boot time within one boot can differ by a second,
// since both of its terms are whole seconds read a moment apart.
bool is_this_boot(int32 stored, int32 bootTime)
{
	int64 difference = static_cast<int64>(stored) - bootTime;
	return difference >= -1 && difference <= 1;
}

LogRecord make_record(int32 time, int8 kind)
{
	LogRecord record{};
	record.time = static_cast<int32>(htole32(static_cast<uint32>(time)));
	record.kind = kind;
	return record;
}

int32 record_time(const LogRecord& record)
{
	return static_cast<int32>(le32toh(static_cast<uint32>(record.time)));
}

// The write side changes only the end of the log: it cuts off the last
// record, overwrites it or appends after it. The reader checks a load by
// reading the last two records it brought again.
const ssize_t kChangingEnd = 2 * sizeof(LogRecord);
const int kLoadAttempts = 3;

// Whether the file, size bytes long when read, still holds the got bytes
// that the read brought: it has the same size and their end reads again
// the same.
bool held_still(BFile& file, const uint8* bytes, ssize_t got, off_t size)
{
	off_t now = 0;
	if (file.GetSize(&now) != B_OK || now != size)
		return false;
	const ssize_t from = got > kChangingEnd ? got - kChangingEnd : 0;
	uint8 end[kChangingEnd];
	return file.Seek(from, B_SEEK_SET) == from && file.Read(end, got - from) == got - from
		&& std::memcmp(end, bytes + from, got - from) == 0;
}

} // namespace

myLogfile::myLogfile()
{
	find_directory(B_SYSTEM_LOG_DIRECTORY, &path, false, nullptr);
	path.Append(kLeafName, false);
}

myLogfile::~myLogfile()
{
	file.Unset();
	free(records);
}

int32 myLogfile::BootTime(uint32 realTimeClock, bigtime_t sinceBoot)
{
	int64 seconds = sinceBoot / 1000000;
	return static_cast<int32>(realTimeClock - static_cast<uint32>(seconds));
}

void myLogfile::Open()
{
	if (file.InitCheck() == B_NO_INIT)
		file.SetTo(path.Path(), B_READ_WRITE | B_CREATE_FILE);
}

// Every record is one 8-byte write, forced to the disk before the file is
// closed so that a power failure right after it does not lose it.
void myLogfile::WriteBuffer()
{
	file.Write(&buffer, sizeof buffer);
}

void myLogfile::WriteStart()
{
	uint32 clock = real_time_clock();
	const int32 bootTime = BootTime(clock, system_time());
	Open();
	off_t size = 0;
	if (file.GetSize(&size) != B_OK) {
		file.Unset();
		return;
	}

	bool changed = false;
	bool writeStart = true;
	if (size >= static_cast<off_t>(sizeof(LogRecord))) {
		file.Seek(-8, B_SEEK_END);
		file.Read(&buffer, sizeof buffer);
		std::memset(buffer.reserved, 0, sizeof buffer.reserved);
		if (buffer.kind == LOG_SHUTDOWN && bootTime < record_time(buffer) && size >= 16) {
			file.Seek(-16, B_SEEK_END);
			file.Read(&buffer, sizeof buffer);
			if (buffer.kind == LOG_START && is_this_boot(record_time(buffer), bootTime)) {
				file.SetSize(size - 8);
				changed = true;
			}
		}
		if (buffer.kind == LOG_START && !is_this_boot(record_time(buffer), bootTime)) {
			time_t modified = 0;
			file.GetModificationTime(&modified);
			buffer = make_record(static_cast<int32>(modified), LOG_CRASH);
			WriteBuffer();
			changed = true;
		}
		writeStart = buffer.kind != LOG_START;
	} else if (size > 0) {
		// Fewer than 8 bytes hold no record: start afresh at offset 0.
		file.Seek(0, B_SEEK_SET);
	}

	if (writeStart) {
		buffer = make_record(bootTime, LOG_START);
		WriteBuffer();
		changed = true;
	}
	if (changed)
		file.Sync();
	file.Unset();
}

void myLogfile::Touch()
{
	Open();
	file.SetModificationTime(real_time_clock());
	file.Unset();
}

void myLogfile::WriteShutdown()
{
	Open();
	if (file.Seek(0, B_SEEK_END) >= 0) {
		buffer = make_record(static_cast<int32>(real_time_clock()), LOG_SHUTDOWN);
		WriteBuffer();
		file.Sync();
	}
	file.Unset();
}

void myLogfile::LoadToRam()
{
	// The log belongs to the recording service: the reader only reads it and
	// never creates it.
	BFile reader;
	anzahl = -1;
	if (reader.SetTo(path.Path(), B_READ_ONLY) != B_OK)
		return;
	// The daemon may change the log while it is read, and a read is not
	// atomic against that: a record cut off during the read can come back as
	// zeros. So a load counts only when the file held still while it ran.
	ssize_t got = 0;
	for (int attempt = 1; attempt <= kLoadAttempts; attempt++) {
		off_t size = 0;
		if (reader.GetSize(&size) != B_OK || size <= 0 || static_cast<uint64>(size) > SIZE_MAX)
			return;
		void* grown = realloc(records, static_cast<size_t>(size));
		if (grown == nullptr)
			return;
		records = static_cast<LogRecord*>(grown);
		reader.Seek(0, B_SEEK_SET);
		got = std::max<ssize_t>(reader.Read(records, static_cast<size_t>(size)), 0);
		if (held_still(reader, reinterpret_cast<const uint8*>(records), got, size))
			break;
		if (attempt == kLoadAttempts)
			got = std::max<ssize_t>(got - kChangingEnd, 0);
	}
	// A short read counts only the whole records it brought.
	int64 count = got / static_cast<ssize_t>(sizeof(LogRecord));
	if (count > INT32_MAX)
		count = INT32_MAX;
	anzahl = static_cast<int32>(count);
	for (int32 i = 0; i < anzahl; i++)
		records[i].time = record_time(records[i]);
}

bool myLogfile::FindEntry(int32 n, int32* start, int32* duration) const
{
	if (n < 0 || static_cast<int64>(n) * 2 >= anzahl)
		return false;
	const int64 first = static_cast<int64>(n) * 2;
	*start = records[first].time;
	time_t end = first == anzahl - 1 ? time(nullptr) : records[first + 1].time;
	*duration = static_cast<int32>(static_cast<int64>(difftime(end, *start)));
	return true;
}

int32 myLogfile::GetTimestamp(int32 n, int32* duration) const
{
	int32 start;
	int32 length;
	if (!FindEntry(n, &start, &length))
		return 0;
	*duration = length;
	return start;
}

struct tm* myLogfile::GetTm(int32 n, int32* duration) const
{
	int32 start;
	int32 length;
	if (!FindEntry(n, &start, &length)) {
		printf("return(NULL)\n");
		return nullptr;
	}
	*duration = length;
	time_t when = start;
	return localtime(&when);
}

int32 myLogfile::GetShutdown(int32 n) const
{
	if (n < 0 || static_cast<int64>(n) * 2 + 1 >= anzahl)
		return -1;
	return records[static_cast<int64>(n) * 2 + 1].kind;
}

time_t myLogfile::GetFirstTimestamp() const
{
	if (anzahl < 1)
		return time(nullptr);
	return records[0].time;
}

char* myLogfile::GetString(int32 n, char* text, uint32 size) const
{
	int32 start;
	int32 duration;
	if (size < 50 || !FindEntry(n, &start, &duration))
		return nullptr;

	// Each date part is exactly 22 characters: "DD.MM.YYYY HH:MM:SS - ".
	const size_t kDatePart = 22;
	time_t when = start;
	if (strftime(text, size, "%d.%m.%Y %H:%M:%S - ", localtime(&when)) != kDatePart)
		std::memset(text, '?', kDatePart);
	const int64 first = static_cast<int64>(n) * 2;
	if (first == anzahl - 1) {
		std::memcpy(text + kDatePart, "--.--.---- --:--:-- - ", kDatePart + 1);
	} else {
		when = records[first + 1].time;
		if (strftime(text + kDatePart, size - kDatePart, "%d.%m.%Y %H:%M:%S - ",
				localtime(&when)) != kDatePart)
			std::memset(text + kDatePart, '?', kDatePart);
	}
	const uint32 seconds = static_cast<uint32>(duration);
	snprintf(text + 2 * kDatePart, size - 2 * kDatePart, "%" PRIu32 ":%.2" PRIu32 ":%.2" PRIu32,
		seconds / 3600, (seconds % 3600) / 60, seconds % 60);
	return text;
}
