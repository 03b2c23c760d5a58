// The viewer's side of the slot table: each row of the chart model's table
// (ChartSlots.h) with what the viewer needs besides, made from the same
// window list (WindowList.h): the window's open message, its item in the
// "Window" menu, its default frame and its builder. The menu bar, the
// windows, the application and the settings read it from here.
#pragma once

#include <Rect.h>
#include <SupportDefs.h>
#include <array>

#include "ChartSlots.h"

class BWindow;
class myLogfile;

using SlotFrames = std::array<BRect, kWindowSlotCount>;

struct SlotSpec : ChartSlot {
	uint32 openMessage;
	// The window's item in the "Window" menu: null for the title.
	const char* menuLabel;
	char shortcut;
	BRect defaultFrame;
	// Builds the slot's window, complete with its content and not yet shown.
	BWindow* (*create)(BRect frame, myLogfile* log);
};

extern const SlotSpec kSlotTable[kWindowSlotCount];

// The slot of an open message; -1 for none.
int32 SlotOfOpenMessage(uint32 code);
// The row of a window kind; null for none.
const SlotSpec* SlotSpecOfKind(int32 kind);

SlotFrames DefaultFrames();
