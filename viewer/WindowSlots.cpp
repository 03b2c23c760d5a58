#include "WindowSlots.h"

#include "BalkenWin.h"
#include "ChartValues.h"
#include "KobboDefs.h"
#include "LogWin.h"
#include "StatistikView.h"
#include "SummaryWin.h"

namespace {

template<typename Window> BWindow* create(BRect frame, myLogfile* log)
{
	return new Window(frame, log);
}

// The charts' compute functions in one shape: a profile's column count is
// fixed.
template<ChartColumns (*Profile)(const myLogfile&)>
ChartColumns profile(const myLogfile& log, int32)
{
	return Profile(log);
}

} // namespace

// The default frames step 20 down and to the right from slot to slot and are
// all 150 high.
const SlotSpec kSlotTable[kWindowSlotCount] = {
	{KIND_HOURS_WEEK, MSG_OPEN_HOURS_WEEK, "hours per day (1 week)", nullptr, 'w',
		BRect(100, 100, 297, 250), 7, DISP_HOURS_MINUTES, nullptr, create<StdWoWin>, profile<WeekdayProfile>},
	{KIND_HOURS_YEAR, MSG_OPEN_HOURS_YEAR, "hours per day (1 year)", nullptr, 'y',
		BRect(120, 120, 460, 270), 12, DISP_HOURS_MINUTES, nullptr, create<StdMoWin>, profile<MonthProfile>},
	{KIND_SHUTDOWN_REASONS, MSG_OPEN_SHUTDOWN_REASONS, "shutdown reasons", nullptr, 's',
		BRect(140, 140, 340, 290), kShutdownColumnCount, DISP_NUMBER, nullptr,
		create<StdDownWin>, profile<ShutdownReasons>},
	{KIND_MINUTES_DAY, MSG_OPEN_MINUTES_DAY, "minutes per hour (1 day)", nullptr, 'd',
		BRect(160, 160, 840, 310), 24, DISP_MINUTES_SECONDS, nullptr, create<StdDayWin>, profile<HourProfile>},
	{KIND_LOGFILE, MSG_OPEN_LOGFILE, "Logfile", "show logfile", 'l', BRect(180, 180, 800, 330),
		0, DISP_NUMBER, nullptr, create<LogWin>, nullptr},
	{KIND_AVERAGE_RUNTIME, MSG_OPEN_AVERAGE_RUNTIME, "average runtime", nullptr, 'r',
		BRect(200, 200, 700, 350), 12, DISP_NUMBER, nullptr, create<AvRunWin>, profile<RunLengths>},
	{KIND_ENDLESS_DAY, MSG_OPEN_ENDLESS_DAY, "endless day", nullptr, 'D',
		BRect(220, 220, 320, 370), 0, DISP_HOURS_MINUTES, DayColumnCount, create<EndlDayWin>, DayTimeline},
	{KIND_ENDLESS_WEEK, MSG_OPEN_ENDLESS_WEEK, "endless week", nullptr, 'W',
		BRect(240, 240, 340, 390), 0, DISP_HOURS_MINUTES, WeekColumnCount, create<EndlWeekWin>, WeekTimeline},
	{KIND_AVERAGE_UPTIME, MSG_OPEN_AVERAGE_UPTIME, "average uptime", nullptr, 'u',
		BRect(260, 260, 560, 410), 0, DISP_NUMBER, nullptr, create<SummaryWin>, nullptr},
	{KIND_ENDLESS_MONTH, MSG_OPEN_ENDLESS_MONTH, "endless month", nullptr, 'M',
		BRect(280, 280, 380, 430), 0, DISP_HOURS_MINUTES, MonthColumnCount,
		create<EndlMonthWin>, MonthTimeline},
};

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
