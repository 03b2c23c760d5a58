// What a chart's label says under each bar: the column's value divided by
// its divisor, in the chart's display mode.
#pragma once

#include <SupportDefs.h>
#include <string>

// Display modes of the value labels; modes 1 to 3 read the quotient as seconds.
enum : int32 {
	DISP_NUMBER = 0,                // 7
	DISP_HOURS_MINUTES = 1,         // 1:30
	DISP_HOURS_MINUTES_SECONDS = 2, // 1:02:05
	DISP_MINUTES_SECONDS = 3,       // 2:05
};

// value / divisor as the chart shows it; a divisor of 0 counts as 1.
inline int32 ColumnQuotient(int32 value, int32 divisor)
{
	// In 64 bits: the one quotient beyond int32 (INT32_MIN / -1) wraps.
	return static_cast<int32>(static_cast<int64>(value) / (divisor != 0 ? divisor : 1));
}

// The label of quotient q in mode as printf's "%u", "%u:%.2u" or
// "%u:%.2u:%.2u" write it, into text, which holds kLabelSize bytes, ended
// by a zero; the empty text for a mode outside 0 to 3.
constexpr size_t kLabelSize = 32;
void FormatLabel(int32 mode, uint32 q, char* text);
// How a label of mode reads: "s", "h:mm", "h:mm:ss", "m:ss"; "s" for a mode
// outside 0 to 3.
const char* LabelUnit(int32 mode);
std::string LabelText(int32 mode, uint32 q);
