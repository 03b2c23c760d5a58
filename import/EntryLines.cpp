#include "EntryLines.h"

#include <cstring>
#include <ctime>
#include <endian.h>

#include "LogHistory.h"
#include "LogLines.h"
#include "LogRewrite.h"

std::vector<std::string> EntryLines(const BootList& boots)
{
	// The boots' records as the log would hold them, read in memory as a
	// loaded log is.
	const std::vector<uint8> bytes = RecordsOf(boots);
	std::vector<LogRecord> records(bytes.size() / sizeof(LogRecord));
	if (!records.empty())
		std::memcpy(records.data(), bytes.data(), records.size() * sizeof(LogRecord));
	for (LogRecord& record : records)
		record.time = le32toh(record.time);
	const LogHistory log(records.data(), static_cast<int32>(records.size()), time(nullptr));
	std::vector<std::string> lines;
	char line[kLogLineSize];
	for (int32 n = 0; FormatLogLine(log, n, line) > 0; n++)
		lines.push_back(line);
	return lines;
}
