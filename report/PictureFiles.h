// Where --png puts the window pictures: DIR/<slot>-<name>.png.
#pragma once

#include <SupportDefs.h>
#include <string>

// "DIR/3-minutes-per-hour-1-day.png" for slot 3 of that title.
std::string PicturePath(const std::string& directory, int32 slot, const std::string& title);

// Makes directory when it is missing (its parent must exist). Answers why
// pictures cannot be written into it, or an empty text.
std::string PreparePictureDirectory(const std::string& directory);
