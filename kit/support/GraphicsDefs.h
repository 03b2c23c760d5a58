// Colours.
#pragma once

#include "SupportDefs.h"

// One byte a channel. Equality includes alpha, so the same colour at another opacity is a
// different one.
struct rgb_color {
	uint8 red;
	uint8 green;
	uint8 blue;
	uint8 alpha;

	constexpr bool operator==(const rgb_color& other) const
	{
		return red == other.red && green == other.green && blue == other.blue
			&& alpha == other.alpha;
	}
	constexpr bool operator!=(const rgb_color& other) const { return !(*this == other); }
};

// Tints: below 1.0 lightens towards white, above 1.0 darkens towards black.
constexpr float B_LIGHTEN_2_TINT = 0.385f;
constexpr float B_DARKEN_2_TINT = 1.295f;

// Alpha stays as it is. With B_DARKEN_2_TINT a channel of 200 becomes 200 * (2 - 1.295) = 141.
rgb_color tint_color(rgb_color color, float tint);
