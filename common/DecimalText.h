// Decimal digits written straight into a text, for the texts made by the
// thousand (chart labels, captions, log lines) where printf and strftime
// would cost more than the rest of the work. Neither writes a terminating
// zero; both answer where their digits end.
#pragma once

#include <SupportDefs.h>

// value as exactly count digits, with leading zeros (and its higher digits
// left out when it has more).
inline char* PutDigits(char* text, uint32 value, int count)
{
	for (int i = count - 1; i >= 0; i--) {
		text[i] = static_cast<char>('0' + value % 10);
		value /= 10;
	}
	return text + count;
}

// value as printf's "%u" writes it: at most 10 digits.
inline char* PutDecimal(char* text, uint32 value)
{
	char digits[10];
	int count = 0;
	do {
		digits[count++] = static_cast<char>('0' + value % 10);
		value /= 10;
	} while (value > 0);
	while (count > 0)
		*text++ = digits[--count];
	return text;
}
