/*
 * Turns a square of palette indices, stored row by row, into an ARGB image; 255 becomes
 * transparent, and an index without its own case becomes opaque black.
 */
#include "IconImage.h"

namespace kit {

QColor icon_colour(uint8 index)
{
	switch (index) {
		case 63:
			return QColor(255, 168, 160); // light edge
		case 42:
			return QColor(224, 40, 32); // bar
		case 11:
			return QColor(112, 16, 16); // dark edge
		case 255:
			return QColor(0, 0, 0, 0);
		default:
			return QColor(0, 0, 0);
	}
}

QImage icon_image(const uint8* indices, int size)
{
	QImage image(size, size, QImage::Format_ARGB32);
	for (int y = 0; y < size; y++) {
		for (int x = 0; x < size; x++)
			image.setPixelColor(x, y, icon_colour(indices[y * size + x]));
	}
	return image;
}

} // namespace kit
