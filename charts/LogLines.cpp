/*
 * Writes a log entry as a line of fixed columns, and says in words how its run ended. Both
 * functions take entry n of a LogHistory and answer an n outside its entries with 0 or an empty
 * text. put_date lays out the date part for both; clock_time cuts the time of day out of it, so
 * the two texts agree on a time.
 */
#include "LogLines.h"

#include <charconv>
#include <cstring>

#include "LogHistory.h"
#include "LogRecord.h"

namespace {

// The date part of a line, 22 characters.
constexpr size_t kDatePart = 22;

// The last two digits of value, zero-padded: 7 gives "07", and 2026 would give "26".
void put_two(char* text, uint32 value)
{
	text[0] = static_cast<char>('0' + value / 10 % 10);
	text[1] = static_cast<char>('0' + value % 10);
}

// "DD.MM.YYYY HH:MM:SS - ".
void put_date(int64 when, char* text)
{
	struct tm fields {};
	// The columns after the year sit at fixed places, so a year without exactly four digits turns
	// the whole part into question marks, separator included.
	if (!LogHistory::Calendar().Convert(when, &fields) || fields.tm_year + 1900 < 1000
		|| fields.tm_year + 1900 > 9999) {
		std::memset(text, '?', kDatePart);
		return;
	}
	std::memcpy(text, "DD.MM.YYYY HH:MM:SS - ", kDatePart);
	const uint32 fullYear = static_cast<uint32>(fields.tm_year + 1900);
	put_two(text, static_cast<uint32>(fields.tm_mday));
	put_two(text + 3, static_cast<uint32>(fields.tm_mon + 1));
	put_two(text + 6, fullYear / 100);
	put_two(text + 8, fullYear % 100);
	put_two(text + 11, static_cast<uint32>(fields.tm_hour));
	put_two(text + 14, static_cast<uint32>(fields.tm_min));
	put_two(text + 17, static_cast<uint32>(fields.tm_sec));
}

} // namespace

size_t FormatLogLine(const LogHistory& log, int32 n, char* text)
{
	int64 duration = 0;
	const int64 start = log.GetTimestamp(n, &duration);
	if (n < 0 || n >= log.Entries())
		return 0;
	put_date(start, text);
	if (log.IsRunning(n))
		std::memcpy(text + kDatePart, "--.--.---- --:--:-- - ", kDatePart);
	else
		put_date(log.EndRecordTime(n), text + kDatePart);
	// H:MM:SS, the hours without leading zeros; the duration as an unsigned
	// count of seconds, as the line has always shown it.
	const uint32 seconds = static_cast<uint32>(duration);
	// 26890 seconds give "7:28:10": 7 whole hours, then 1690 left over.
	char* end = std::to_chars(text + 2 * kDatePart, text + kLogLineSize, seconds / 3600).ptr;
	*end++ = ':';
	put_two(end, seconds % 3600 / 60);
	end += 2;
	*end++ = ':';
	put_two(end, seconds % 60);
	end += 2;
	*end = '\0';
	return static_cast<size_t>(end - text);
}

namespace {

// "19:16:32", local; question marks for a time that cannot be written.
std::string clock_time(int64 when)
{
	char text[kLogLineSize];
	put_date(when, text);
	// Characters 11 to 18 of the date part are HH:MM:SS.
	return std::string(text + 11, 8);
}

} // namespace

std::string RunEndText(const LogHistory& log, int32 n)
{
	if (n < 0 || n >= log.Entries())
		return {};
	if (log.IsRunning(n))
		return "running";
	const std::string when = clock_time(log.EndRecordTime(n));
	switch (log.GetShutdown(n)) {
		case LOG_CRASH:
			return "ended in a crash; last sign of life " + when;
		case LOG_SHUTDOWN:
			return "shut down at " + when;
		default:
			return "ended by a record of an unknown kind at " + when;
	}
}
