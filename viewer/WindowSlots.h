// The viewer's eight window slots in slot order: the order in which the
// windows open at start-up and in which the settings file holds their frames.
#pragma once

#include <array>

#include "Rect.h"
#include "Settings.h"

class BWindow;
class myLogfile;

struct SlotSpec {
	int32 kind;
	uint32 openMessage;
	BRect defaultFrame;
	// Builds the slot's window, complete with its content and not yet shown.
	BWindow* (*create)(BRect frame, myLogfile* log);
};

extern const std::array<SlotSpec, kWindowSlotCount> kSlotTable;

// The slot of a window kind, or of an open message; -1 for none.
int32 SlotOfKind(int32 kind);
int32 SlotOfOpenMessage(uint32 code);

SlotFrames DefaultFrames();
