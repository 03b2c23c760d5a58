// The programs' palette icons (Resources.h) as host images: the windows' icon
// and the desktop icons drawn at build time come from here, so that they show
// the same colours. Kit-internal.
#pragma once

#include <QColor>
#include <QImage>

#include "SupportDefs.h"

namespace kit {

// The colour of a palette index; 255 is transparent, and an index the icons
// do not use is black.
QColor icon_colour(uint8 index);
// size × size palette indices, row by row.
QImage icon_image(const uint8* indices, int size);

} // namespace kit
