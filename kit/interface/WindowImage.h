// A picture of a window, painted offscreen exactly as on the screen (menu
// bar, scroll bars and list included). For tests, screenshots and reports.
#pragma once

#include <vector>

#include "GraphicsDefs.h"

class BWindow;

namespace kit {

class WindowImage {
public:
	// Paints window at its current size.
	explicit WindowImage(BWindow* window);

	int32 Width() const { return fWidth; }
	int32 Height() const { return fHeight; }
	// The colour at x, y of the window's content (0, 0 its left-top pixel).
	rgb_color PixelAt(int32 x, int32 y) const;
	status_t SavePNG(const char* path) const;
	// The picture as the bytes of a PNG file, for a caller that writes and
	// checks the file itself.
	status_t EncodePNG(std::vector<uint8>* bytes) const;

private:
	int32 fWidth = 0;
	int32 fHeight = 0;
	std::vector<uint32> fPixels; // 0xAARRGGBB
};

} // namespace kit
