// The viewer's windows, one row each, in slot order: the order in which they
// open at start-up and in which the settings file holds their frames. A row
// holds everything that makes its window, and the menu bar, the windows, the
// application, the settings and the report read it from here: a new window
// is one class (or, for a chart, one compute function) and one row.
#pragma once

#include <Rect.h>
#include <SupportDefs.h>
#include <array>

class BWindow;
class myLogfile;
struct ChartColumns;

inline constexpr int32 kWindowSlotCount = 10;

using SlotFrames = std::array<BRect, kWindowSlotCount>;

struct SlotSpec {
	int32 kind;
	uint32 openMessage;
	const char* title;
	// The window's item in the "Window" menu.
	const char* menuLabel;
	char shortcut;
	BRect defaultFrame;
	// Charts: the column count and display mode of the chart; a timeline
	// counts its columns from the log instead. columns is 0 for every other
	// window.
	int32 columns;
	int32 displayMode;
	int32 (*countColumns)(const myLogfile& log);
	// Builds the slot's window, complete with its content and not yet shown.
	BWindow* (*create)(BRect frame, myLogfile* log);
	// Charts: the columns, for a column count as above; null for the other
	// windows.
	ChartColumns (*compute)(const myLogfile& log, int32 columns);
};

extern const SlotSpec kSlotTable[kWindowSlotCount];

// The slot of a window kind, or of an open message; -1 for none.
int32 SlotOfKind(int32 kind);
int32 SlotOfOpenMessage(uint32 code);
// The row of a window kind; null for none.
const SlotSpec* SlotSpecOfKind(int32 kind);

SlotFrames DefaultFrames();
