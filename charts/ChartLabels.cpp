/*
 * Writes a quotient as label text without printf. The helpers write at the pointer they get and
 * return the place after their last character, so calls nest, and FormatLabel puts the closing
 * zero there.
 */
#include "ChartLabels.h"

#include <charconv>

#include "TimeUnits.h"

namespace {

// The quotients are 32 bits wide: so are the divisions.
constexpr uint32 kMinute = kSecondsPerMinute;
constexpr uint32 kHour = kSecondsPerHour;

char* put_number(char* text, uint32 value)
{
	// The largest uint32, 4294967295, has ten digits, so to_chars has room for any value; it
	// writes no closing zero.
	return std::to_chars(text, text + 10, value).ptr;
}

// ":" and the minutes or seconds of a clock text in two digits.
char* put_unit(char* text, uint32 value)
{
	*text++ = ':';
	*text++ = static_cast<char>('0' + value / 10);
	*text++ = static_cast<char>('0' + value % 10);
	return text;
}

} // namespace

void FormatLabel(int32 mode, uint32 q, char* text)
{
	switch (mode) {
		case DISP_NUMBER:
			text = put_number(text, q);
			break;
		case DISP_HOURS_MINUTES:
			text = put_unit(put_number(text, q / kHour), q % kHour / kMinute);
			break;
		case DISP_HOURS_MINUTES_SECONDS:
			// For q = 3725: 3725 / 3600 = 1, 125 / 60 = 2 and 3725 % 60 = 5 give "1:02:05".
			text
				= put_unit(put_unit(put_number(text, q / kHour), q % kHour / kMinute), q % kMinute);
			break;
		case DISP_MINUTES_SECONDS:
			text = put_unit(put_number(text, q / kMinute), q % kMinute);
			break;
		default:
			break;
	}
	*text = '\0';
}

const char* LabelUnit(int32 mode)
{
	const char* const units[] = {"s", "h:mm", "h:mm:ss", "m:ss"};
	return mode >= 0 && mode < 4 ? units[mode] : units[0];
}

std::string LabelText(int32 mode, uint32 q)
{
	char text[kLabelSize];
	FormatLabel(mode, q, text);
	return text;
}
