/*
 * Counts the records that pass IsLogRecord and describes the first that does not, when those that
 * pass are fewer than half.
 */
#include "LogCheck.h"

#include <cstdio>

#include "LogRepair.h"

std::string NotALogReason(const LogRecord* records, int64 count)
{
	int64 valid = 0;
	int64 first = -1;
	for (int64 i = 0; i < count; i++) {
		if (IsLogRecord(records[i]))
			valid++;
		else if (first < 0)
			first = i;
	}
	// Of 5 records, 2 valid give 4 < 5 and a reason, 3 give 6 and none.
	if (first < 0 || valid * 2 >= count)
		return {};
	const LogRecord& record = records[first];
	char text[96];
	if (record.kind < LOG_START || record.kind > LOG_CRASH)
		snprintf(text, sizeof text, "record %lld has kind %d", static_cast<long long>(first + 1),
			static_cast<int>(static_cast<uint8>(record.kind)));
	else
		snprintf(text, sizeof text, "record %lld has the reserved bytes %02x %02x %02x",
			static_cast<long long>(first + 1), record.reserved[0], record.reserved[1],
			record.reserved[2]);
	return text;
}
