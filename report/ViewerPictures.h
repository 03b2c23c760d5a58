// --png: the charts drawn as pictures need the viewer's chart view, which
// needs Qt. The report computes every chart's reading and hands them to the
// viewer's program, installed with the package uptraq, run offscreen as
//   uptraq --report-pictures
// which draws them and hands back each picture's PNG bytes
// (PictureRequest.h); the report writes each into the --png directory. The
// program is the one named by UPTRAQ_VIEWER, else "uptraq" beside this
// program, else the installed one.
#pragma once

#include <SupportDefs.h>
#include <string>
#include <vector>

#include "ChartModel.h"

// Has the viewer draw charts at width x height (0 x 0: the fitting size)
// into directory, and waits for it. Answers why the pictures were not
// drawn, or an empty text; the viewer has named its own failure on
// standard error ("" with failed set).
std::string DrawPicturesWithViewer(const std::vector<WindowReading>& charts,
	const std::string& directory, int32 width, int32 height, bool* failed);

// Reads picture frames from fd to its end and writes each picture whole
// into directory, named for its chart of charts (PicturePath). Answers why
// a picture could not be read or written, or an empty text.
std::string SavePictureFrames(int fd, const std::vector<WindowReading>& charts,
	const std::string& directory);
