// Where --png puts the chart pictures: DIR/<slot>-<name>.png.
#pragma once

#include <SupportDefs.h>
#include <string>

// A file name made from a window title: lower-case letters and digits, every
// other run of characters one '-' ("hours per day (1 week)" gives
// "hours-per-day-1-week").
std::string FileNameOf(const std::string& title);

// "DIR/3-minutes-per-hour-1-day.png" for slot 3 of that title; a page from
// 1 on adds its number: "DIR/6-endless-day-2.png".
std::string PicturePath(const std::string& directory, int32 slot, const std::string& title,
	int32 page = 0);

// Makes directory when it is missing (its parent must exist). Answers why
// pictures cannot be written into it, or an empty text.
std::string PreparePictureDirectory(const std::string& directory);
