// The screens a window can be shown on. Not part of the application API.
#pragma once

#include <vector>

#include "Rect.h"

namespace kit {

// The frame of every screen of the display, in screen coordinates; empty when
// the display names none.
std::vector<BRect> screen_frames();

} // namespace kit
