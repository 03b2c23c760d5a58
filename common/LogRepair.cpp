/*
 * Copies the log record by record, putting a marked one before each that breaks the alternation of
 * starts and ends.
 */
#include "LogRepair.h"

#include <cstring>

std::vector<uint8> MendedLog(const uint8* data, size_t size, size_t* inserted)
{
	std::vector<uint8> mended;
	mended.reserve(size + size / 8);
	*inserted = 0;
	auto put = [&mended](const LogRecord& record) {
		const uint8* raw = reinterpret_cast<const uint8*>(&record);
		mended.insert(mended.end(), raw, raw + sizeof record);
	};
	size_t position = 0; // of the next record in the mended log
	size_t at = 0;
	for (; size - at >= sizeof(LogRecord); at += sizeof(LogRecord)) {
		LogRecord record;
		std::memcpy(&record, data + at, sizeof record);
		// For starts at 100 and 200, the second comes at position 1: a crash at 200 goes there,
		// and the start moves to 2, where it fits.
		if (!in_place(record, position)) {
			LogRecord mark
				= make_record(record_time(record), position % 2 == 0 ? LOG_START : LOG_CRASH);
			mark.reserved[0] = kRepairMark;
			put(mark);
			position++;
			(*inserted)++;
		}
		put(record);
		position++;
	}
	mended.insert(mended.end(), data + at, data + size);
	return mended;
}
