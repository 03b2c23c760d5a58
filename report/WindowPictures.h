// The windows rendered offscreen to PNG files, the pixels the viewer paints.
#pragma once

#include <string>
#include <vector>

#include "ReportWindows.h"

// Renders each window to its PicturePath in directory: at width x height
// pixels when both are positive, else at its frame. Answers why a picture
// could not be written, or an empty text.
std::string SavePictures(const std::vector<BuiltWindow>& windows, const std::string& directory,
	int32 width, int32 height);
