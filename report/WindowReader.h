// Reads back what a window of the viewer shows: the chart view's bars
// (value, divisor, caption) and labels, or the log window's list lines.
#pragma once

#include "WindowReading.h"

class BWindow;

WindowReading ReadWindow(BWindow* window, int32 slot, int32 kind, WindowRole role);
