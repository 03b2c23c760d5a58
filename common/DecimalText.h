// Fixed-width decimal digits written straight into a text, for the texts
// made by the thousand (chart labels, captions, log lines) where printf and
// strftime would cost more than the rest of the work; std::to_chars writes
// the others, but pads with no zeros. Writes no terminating zero and answers
// where its digits end.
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
