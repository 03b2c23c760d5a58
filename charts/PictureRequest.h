// What the report hands the viewer's picture mode, and what it hands back.
// The report computes every chart's reading; the viewer only draws them:
//   request, on the viewer's standard input, one JSON document:
//     {"width": W, "height": H, "charts": [reading, ...]}
//   a reading is the report's JSON chart object (title, unit, columns of
//   caption, value, divisor, quantity, label, and the day [year, month,
//   day] for the date) with its slot, kind, role and display mode; a width
//   and height of 0 ask for the size that fits each chart;
//   answer, on the viewer's standard output, a frame per picture:
//     "picture CHART PAGE BYTES\n" and BYTES bytes of PNG,
//   CHART the reading's index in the request, PAGE 0 for a chart drawn
//   whole, else its page from 1 on.
#pragma once

#include <SupportDefs.h>
#include <string>
#include <vector>

#include "ChartModel.h"

// The viewer program's first argument that chooses the picture mode.
inline constexpr char kReportPicturesOption[] = "--report-pictures";

struct PictureRequest {
	int32 width = 0;
	int32 height = 0;
	std::vector<WindowReading> charts;
};

std::string EncodePictureRequest(const PictureRequest& request);
// Answers why text is no request, or an empty text.
std::string DecodePictureRequest(const std::string& text, PictureRequest* request);

struct PictureFrame {
	size_t chart = 0;
	int32 page = 0;
	size_t bytes = 0;
};

// The header line of frame, its '\n' included.
std::string PictureFrameHeader(const PictureFrame& frame);
// Reads line (without its '\n') as a frame's header; false when it is none.
bool ParsePictureFrameHeader(const std::string& line, PictureFrame* frame);
