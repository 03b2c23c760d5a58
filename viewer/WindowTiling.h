// "Arrange windows": tiles a number of windows over a screen's available
// area in a grid, so that no two overlap, decoration included, and each
// gets as readable a size as the area allows. Plain arithmetic on frames:
// the caller asks the kit for the area and the decoration and moves the
// windows.
#pragma once

#include <Screens.h>
#include <vector>

// The smallest content that still shows a chart readably; the grid is
// chosen so that the smaller of width / kReadableWidth and
// height / kReadableHeight is as large as it can be.
constexpr float kReadableWidth = 300;
constexpr float kReadableHeight = 200;

// The content frames (as BWindow::Frame() answers and BWindow::MoveTo and
// ResizeTo take them) of count windows, row by row from the top left of
// area (inclusive edges, screen coordinates): each window's frame with
// decoration added fills one cell of the grid, and the windows of a last
// row that is not full share its whole width. None for count 0 or less. A
// cell too small for the decoration still gets content one pixel square.
std::vector<BRect> TileWindows(int count, BRect area, kit::window_decoration decoration);
