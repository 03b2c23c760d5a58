#include "WindowPictures.h"

#include <Window.h>
#include <WindowImage.h>

#include "PictureFiles.h"

std::string SavePictures(const std::vector<BuiltWindow>& windows, const std::string& directory,
	int32 width, int32 height)
{
	for (const BuiltWindow& built : windows) {
		// Frames have inclusive edges: a width of w pixels is a frame w - 1 wide.
		if (width > 0 && height > 0)
			built.window->ResizeTo(static_cast<float>(width - 1), static_cast<float>(height - 1));
		const std::string path = PicturePath(directory, built.slot, built.window->Title());
		kit::WindowImage image(built.window);
		if (image.SavePNG(path.c_str()) != B_OK)
			return "cannot write the picture " + path;
	}
	return {};
}
