/*
 * Expands the window list into the viewer's table and answers lookups in it by message and by
 * kind. A slot number is a row's position, so the order of the list also decides which default
 * frame belongs to which slot.
 */
#include "WindowSlots.h"

#include "BalkenWin.h"
#include "KobboDefs.h"
#include "LogWin.h"
#include "SummaryWin.h"

namespace {

// Gives each window class a builder of the same signature, so that the table can hold it as a
// plain function pointer; the class needs a constructor taking a frame and a log.
template<typename Window>
BWindow* create(BRect frame, myLogfile* log)
{
	return new Window(frame, log);
}

} // namespace

// The chart model's row and the viewer's columns of one line of the list.
#define UPTRAQ_VIEWER_SLOT(kind, number, message, code, window, title, menuLabel, shortcut, frame, \
	role, chart, menuPlace)                                                                        \
	{UPTRAQ_CHART_SLOT(kind, number, message, code, window, title, menuLabel, shortcut, frame,     \
		 role, chart, menuPlace),                                                                  \
		message, menuLabel, shortcut, frame, create<window>},

const SlotSpec kSlotTable[kWindowSlotCount] = {UPTRAQ_WINDOW_LIST(UPTRAQ_VIEWER_SLOT)};

#undef UPTRAQ_VIEWER_SLOT

int32 SlotOfOpenMessage(uint32 code)
{
	for (int32 k = 0; k < kWindowSlotCount; k++) {
		if (kSlotTable[k].openMessage == code)
			return k;
	}
	return -1;
}

const SlotSpec* SlotSpecOfKind(int32 kind)
{
	int32 slot = SlotOfKind(kind);
	return slot >= 0 ? &kSlotTable[slot] : nullptr;
}

SlotFrames DefaultFrames()
{
	SlotFrames frames;
	for (int32 k = 0; k < kWindowSlotCount; k++)
		frames[k] = kSlotTable[k].defaultFrame;
	return frames;
}
