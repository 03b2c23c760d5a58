#include "WindowSlots.h"

#include "BalkenWin.h"
#include "KobboDefs.h"
#include "LogWin.h"

namespace {

template<typename Window> BWindow* create(BRect frame, myLogfile* log)
{
	return new Window(frame, log);
}

} // namespace

// The default frames step 20 down and to the right from slot to slot and are
// all 150 high.
const std::array<SlotSpec, kWindowSlotCount> kSlotTable = {{
	{KIND_HOURS_WEEK, MSG_OPEN_HOURS_WEEK, BRect(100, 100, 297, 250), create<StdWoWin>},
	{KIND_HOURS_YEAR, MSG_OPEN_HOURS_YEAR, BRect(120, 120, 460, 270), create<StdMoWin>},
	{KIND_SHUTDOWN_REASONS, MSG_OPEN_SHUTDOWN_REASONS, BRect(140, 140, 340, 290),
		create<StdDownWin>},
	{KIND_MINUTES_DAY, MSG_OPEN_MINUTES_DAY, BRect(160, 160, 840, 310), create<StdDayWin>},
	{KIND_LOGFILE, MSG_OPEN_LOGFILE, BRect(180, 180, 800, 330), create<LogWin>},
	{KIND_AVERAGE_RUNTIME, MSG_OPEN_AVERAGE_RUNTIME, BRect(200, 200, 700, 350), create<AvRunWin>},
	{KIND_ENDLESS_DAY, MSG_OPEN_ENDLESS_DAY, BRect(220, 220, 320, 370), create<EndlDayWin>},
	{KIND_ENDLESS_WEEK, MSG_OPEN_ENDLESS_WEEK, BRect(240, 240, 340, 390), create<EndlWeekWin>},
}};

int32 SlotOfKind(int32 kind)
{
	for (int32 k = 0; k < kWindowSlotCount; k++) {
		if (kSlotTable[k].kind == kind)
			return k;
	}
	return -1;
}

int32 SlotOfOpenMessage(uint32 code)
{
	for (int32 k = 0; k < kWindowSlotCount; k++) {
		if (kSlotTable[k].openMessage == code)
			return k;
	}
	return -1;
}

SlotFrames DefaultFrames()
{
	SlotFrames frames;
	for (int32 k = 0; k < kWindowSlotCount; k++)
		frames[k] = kSlotTable[k].defaultFrame;
	return frames;
}
