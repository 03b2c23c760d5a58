#include "GraphicsDefs.h"

#include <cmath>

namespace {

uint8 clamp_channel(float value)
{
	if (value <= 0.0f)
		return 0;
	if (value >= 255.0f)
		return 255;
	return static_cast<uint8>(std::lround(value));
}

} // namespace

// Tint 1.0 is the colour itself, 0.0 white and 2.0 black; between them each
// channel moves linearly towards the end point.
rgb_color tint_color(rgb_color color, float tint)
{
	auto channel = [tint](uint8 value) -> uint8 {
		if (tint < 1.0f)
			return clamp_channel(255.0f - (255.0f - value) * tint);
		return clamp_channel(value * (2.0f - tint));
	};
	return rgb_color{channel(color.red), channel(color.green), channel(color.blue), color.alpha};
}
