/*
 * Turns one entry of a LogHistory into text: the log line, and the tooltip made of how the entry
 * ended and its boot facts. Both get their times through put_date, which fills exactly 22
 * characters whether or not the date can be written, so that the parts of a line, and the clock
 * cut out of one, stand at fixed offsets.
 */
#include "LogLines.h"

#include <charconv>
#include <cstring>

#include "DateText.h"
#include "DecimalText.h"
#include "EntryKind.h"
#include "LogHistory.h"
#include "TimeUnits.h"

namespace {

// The date part of a line, 22 characters.
constexpr size_t kDatePart = 22;

// "DD.MM.YYYY HH:MM:SS - ".
void put_date(int64 when, char* text)
{
	struct tm fields {};
	// A year outside 1000 to 9999 does not have four digits and would break the fixed width.
	if (!LogHistory::Calendar().Convert(when, &fields) || fields.tm_year + 1900 < 1000
		|| fields.tm_year + 1900 > 9999) {
		std::memset(text, '?', kDatePart);
		return;
	}
	// The 3 leaves out the literal's zero: the caller ends the text.
	std::memcpy(PutDateTime(fields, text), " - ", 3);
}

} // namespace

size_t FormatLogLine(const LogHistory& log, int32 n, char* text)
{
	if (!log.HasEntry(n))
		return 0;
	int64 duration = 0;
	const int64 start = log.GetTimestamp(n, &duration);
	put_date(start, text);
	if (log.IsRunning(n))
		std::memcpy(text + kDatePart, "--.--.---- --:--:-- - ", kDatePart);
	else
		put_date(log.EndRecordTime(n), text + kDatePart);
	// H:MM:SS, the hours without leading zeros; the duration as an unsigned
	// count of seconds, as the line has always shown it.
	const uint32 seconds = static_cast<uint32>(duration);
	// 7491 seconds give 2, 4 and 51, so "2:04:51". A negative duration wraps: -1 gives
	// "1193046:28:15", the longest there is, and its 44 + 13 characters and the zero fit in
	// kLogLineSize.
	char* end
		= std::to_chars(text + 2 * kDatePart, text + kLogLineSize, seconds / kSecondsPerHour).ptr;
	*end++ = ':';
	end = PutDigits(end, seconds % kSecondsPerHour / kSecondsPerMinute, 2);
	*end++ = ':';
	end = PutDigits(end, seconds % kSecondsPerMinute, 2);
	*end = '\0';
	return static_cast<size_t>(end - text);
}

namespace {

// "19:16:32", local; question marks for a time that cannot be written.
std::string clock_time(int64 when)
{
	char text[kLogLineSize];
	put_date(when, text);
	// The clock starts after the 11 characters of "DD.MM.YYYY ". Its length is given because
	// put_date writes no terminating zero.
	return std::string(text + 11, 8);
}

} // namespace

std::string PrintableText(const std::string& text)
{
	std::string printable = text;
	for (char& c : printable) {
		// Without the cast, bytes from 0x80 up, as in UTF-8 letters, would be negative where char
		// is signed and would turn into '?'.
		if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
			c = '?';
	}
	return printable;
}

std::string RunToolTip(const LogHistory& log, int32 n)
{
	std::string tip = RunEndText(log, n);
	const BootFacts* facts = n >= 0 && n < log.Entries() ? log.Facts().Of(n) : nullptr;
	if (facts == nullptr)
		return tip;
	if (!facts->kernel.empty())
		tip += "\nkernel " + PrintableText(facts->kernel);
	if (!facts->bootId.empty()) {
		const std::string id = PrintableText(facts->bootId);
		tip += "\nboot id " + id + "; its journal: journalctl -b " + id;
	}
	return tip;
}

std::string RunEndText(const LogHistory& log, int32 n)
{
	if (n < 0 || n >= log.Entries())
		return {};
	switch (KindOf(log, n)) {
		case EntryKind::Running:
			return "running";
		case EntryKind::Crash:
			return "ended in a crash; last sign of life " + clock_time(log.EndRecordTime(n));
		case EntryKind::Shutdown:
			return "shut down at " + clock_time(log.EndRecordTime(n));
		case EntryKind::Damaged:
			return "damaged: its times say nothing sure, and it counts in no figure";
		case EntryKind::Future:
			return "stamped after the present (a clock set wrong): it counts in no figure";
	}
	return {};
}
