#include "ReportWindows.h"

#include <Window.h>

#include "WindowReader.h"
#include "WindowSlots.h"

ReportWindows::ReportWindows(myLogfile* log, const std::function<bool(int32 kind)>& wanted)
{
	for (int32 slot = 0; slot < kWindowSlotCount; slot++) {
		const SlotSpec& entry = kSlotTable[slot];
		if (wanted(entry.kind))
			fWindows.push_back({slot, entry.kind, entry.create(entry.defaultFrame, log)});
	}
}

ReportWindows::~ReportWindows()
{
	for (const BuiltWindow& built : fWindows)
		delete built.window;
}

std::vector<WindowReading> ReportWindows::Readings() const
{
	std::vector<WindowReading> readings;
	for (const BuiltWindow& built : fWindows)
		readings.push_back(ReadWindow(built.window, built.slot, built.kind));
	return readings;
}
