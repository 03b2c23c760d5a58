/*
 * Turns times and calendar fields into text and text back into times. The calendar functions join
 * padded numbers without asking the time zone; the local ones first go through localtime_r and
 * give an empty text when it fails. ParseLocalTime goes the other way, trying fixed forms in turn
 * and letting mktime find the time.
 */
#include "DateText.h"

#include <charconv>
#include <cstdio>
#include <cstring>

#include "DecimalText.h"
#include "TimeUnits.h"

namespace {

bool local_fields(int64 when, struct tm* fields)
{
	const time_t t = static_cast<time_t>(when);
	return localtime_r(&t, fields) != nullptr;
}

// value in at least width digits, zeros in front.
char* put_padded(char* text, int64 value, int width)
{
	char digits[24];
	const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
	// Day 7 in width 2 gets one zero, "07"; a value longer than width is written whole.
	for (int pad = width - static_cast<int>(end - digits); pad > 0; pad--)
		*text++ = '0';
	for (const char* digit = digits; digit != end; digit++)
		*text++ = *digit;
	return text;
}

// when's local time as strftime writes it in format; empty where it has none.
std::string local_text(int64 when, const char* format)
{
	struct tm fields {};
	char text[64];
	// strftime also answers 0 when the text does not fit, so a cut text is never returned.
	if (!local_fields(when, &fields) || strftime(text, sizeof text, format, &fields) == 0)
		return {};
	return text;
}

} // namespace

std::string DayDateText(int64 year, int64 month, int64 day)
{
	// Room for three int64 values of up to 20 characters each and the two dots.
	char text[72];
	char* end = put_padded(text, day, 2);
	*end++ = '.';
	end = put_padded(end, month, 2);
	*end++ = '.';
	end = put_padded(end, year, 1);
	return std::string(text, end);
}

std::string MonthDateText(int64 year, int64 month)
{
	char text[48];
	char* end = put_padded(text, month, 2);
	*end++ = '.';
	end = put_padded(end, year, 4);
	return std::string(text, end);
}

std::string IsoDateText(int64 year, int64 month, int64 day)
{
	if (year < 1000 || year > 9999)
		return {};
	char text[64];
	char* end = put_padded(text, year, 4);
	*end++ = '-';
	end = put_padded(end, month, 2);
	if (day != 0) {
		*end++ = '-';
		end = put_padded(end, day, 2);
	}
	return std::string(text, end);
}

char* PutDateTime(const struct tm& fields, char* text)
{
	// Lays down the dots, space and colons; the digits then overwrite the letters in place. The
	// count 19 leaves out the literal's zero.
	std::memcpy(text, "DD.MM.YYYY HH:MM:SS", 19);
	PutDigits(text, static_cast<uint32>(fields.tm_mday), 2);
	PutDigits(text + 3, static_cast<uint32>(fields.tm_mon + 1), 2);
	PutDigits(text + 6, static_cast<uint32>(fields.tm_year + 1900), 4);
	PutDigits(text + 11, static_cast<uint32>(fields.tm_hour), 2);
	PutDigits(text + 14, static_cast<uint32>(fields.tm_min), 2);
	PutDigits(text + 17, static_cast<uint32>(fields.tm_sec), 2);
	return text + 19;
}

std::string LocalDateTimeText(int64 when)
{
	return local_text(when, "%d.%m.%Y %H:%M:%S");
}

std::string LocalMinuteText(int64 when)
{
	struct tm fields {};
	if (!local_fields(when, &fields))
		return {};
	char clock[16];
	// The remainders bound each number to two digits, so that the text is sure to fit in clock.
	std::snprintf(clock, sizeof clock, " %02d:%02d", fields.tm_hour % 100, fields.tm_min % 100);
	return DayDateText(fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday) + clock;
}

std::string IsoLocalTime(int64 when)
{
	struct tm fields {};
	if (!local_fields(when, &fields))
		return {};
	const int32 year = fields.tm_year + 1900;
	if (year < 0 || year > 9999)
		return {};
	// Written digit by digit: a report of every run calls this twice a run,
	// and snprintf would be most of its time.
	const long offset = fields.tm_gmtoff;
	const long away = offset < 0 ? -offset : offset;
	char text[] = "0000-00-00T00:00:00+00:00";
	auto put = [&text](size_t at, long value, int count) {
		PutDigits(text + at, static_cast<uint32>(value), count);
	};
	put(0, year, 4);
	put(5, fields.tm_mon + 1, 2);
	put(8, fields.tm_mday, 2);
	put(11, fields.tm_hour, 2);
	put(14, fields.tm_min, 2);
	put(17, fields.tm_sec, 2);
	text[19] = offset < 0 ? '-' : '+';
	// The sign is already written, and PutDigits takes no negative value, hence away. An offset of
	// -12600 seconds gives "-", 12600 / 3600 = 3 and 1800 / 60 = 30: "-03:30".
	put(20, away / kSecondsPerHour, 2);
	put(23, away % kSecondsPerHour / kSecondsPerMinute, 2);
	return text;
}

std::string LocalTimeText(int64 when)
{
	return local_text(when, "%Y-%m-%d %H:%M:%S");
}

bool ParseLocalTime(const std::string& text, bool endOfDate, int64* when)
{
	struct Form {
		const char* format;
		bool dateOnly;
	} const forms[] = {
		{"%Y-%m-%d", true},
		{"%Y-%m-%dT%H:%M", false},
		{"%Y-%m-%dT%H:%M:%S", false},
		{"%Y-%m-%d %H:%M", false},
		{"%Y-%m-%d %H:%M:%S", false},
		// As the list and the viewer write dates.
		{"%d.%m.%Y", true},
		{"%d.%m.%Y %H:%M", false},
		{"%d.%m.%Y %H:%M:%S", false},
	};
	for (const Form& form : forms) {
		struct tm fields {};
		const char* end = strptime(text.c_str(), form.format, &fields);
		// A form must use up the whole text: "2000-01-10T12:00" leaves "T12:00" over after the
		// first form and goes on to the second.
		if (end == nullptr || *end != '\0')
			continue;
		// strptime takes "2023-02-31"; mktime would move it to March.
		const struct tm asGiven = fields;
		// mktime carries an overrun day, 32 January becoming 1 February. Counting in calendar days
		// finds the next midnight even where the day has 23 or 25 hours.
		if (form.dateOnly && endOfDate)
			fields.tm_mday += 1;
		// Lets mktime find out whether summer time holds on that date.
		fields.tm_isdst = -1;
		struct tm check = asGiven;
		check.tm_isdst = -1;
		// mktime rewrites its argument, so a copy is tested: 2023-02-31 comes back as 3 March and
		// is refused. The copy is of the date as given, since fields may already stand a day
		// later.
		if (mktime(&check) == -1 || check.tm_mday != asGiven.tm_mday
			|| check.tm_mon != asGiven.tm_mon || check.tm_year != asGiven.tm_year)
			return false;
		// A clock time skipped by the change to summer time moves on by the
		// gap, as mktime does it.
		const time_t t = mktime(&fields);
		if (t == -1)
			return false;
		*when = t;
		return true;
	}
	return false;
}
