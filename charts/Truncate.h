// Conversion of a floating-point result to an integer, as every chart does
// it: toward zero, never to the nearest.
#pragma once

#include <SupportDefs.h>
#include <cmath>

// Held within int32 where the value lies beyond it; 0 for what is not a number.
inline int32 TruncateToInt32(double value)
{
	if (std::isnan(value))
		return 0;
	if (value >= 2147483647.0)
		return INT32_MAX;
	if (value <= -2147483648.0)
		return INT32_MIN;
	return static_cast<int32>(value);
}
