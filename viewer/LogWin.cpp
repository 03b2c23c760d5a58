#include "LogWin.h"

#include <ListView.h>
#include <ScrollView.h>
#include <cstring>

#include "DamagedMark.h"
#include "KobboDefs.h"
#include "LogLines.h"
#include "KobboMenuBar.h"
#include "WindowSlots.h"
#include "myLogfile.h"

LogLineItem::LogLineItem(const LogHistory* log, int32 entry)
	: fLog(log),
	  fEntry(entry)
{
	if (log->IsRunning(entry))
		DisplayText();
}

const char* LogLineItem::DisplayText() const
{
	if (fText == nullptr) {
		std::unique_ptr<char[]> text(new char[kLogLineSize + sizeof kDamagedMark]);
		if (FormatLogLine(*fLog, fEntry, text.get()) == 0)
			return nullptr;
		if (fLog->IsDamaged(fEntry))
			std::strcat(text.get(), kDamagedMark);
		fText = std::move(text);
	}
	return fText.get();
}

void AddTextList(BWindow* window, BRect frame, const std::function<void(BListView*)>& fill)
{
	BRect bounds = frame;
	bounds.OffsetTo(B_ORIGIN);
	KobboMenuBar* menuBar = new KobboMenuBar(bounds, nullptr);
	window->AddChild(menuBar);

	BRect listFrame(0, menuBar->Frame().bottom + 1, bounds.right - B_V_SCROLL_BAR_WIDTH,
		bounds.bottom);
	BListView* list = new BListView(listFrame, "view", B_MULTIPLE_SELECTION_LIST,
		B_FOLLOW_ALL_SIDES, B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE);
	BScrollView* scroller = new BScrollView("scr", list, B_FOLLOW_ALL_SIDES, 0, false, true,
		B_FANCY_BORDER);
	fill(list);
	window->AddChild(scroller);
	scroller->SetFont(be_fixed_font, B_FONT_ALL);
}

LogWin::LogWin(BRect frame, myLogfile* log)
	: BWindow(frame, SlotSpecOfKind(KIND_LOGFILE)->title, B_TITLED_WINDOW, 0, B_CURRENT_WORKSPACE),
	  fHistory(log != nullptr ? LogHistory::Of(*log, time(nullptr))
							  : LogHistory(nullptr, 0, time(nullptr)))
{
	const LogHistory* history = &fHistory;
	AddTextList(this, frame, [history](BListView* list) {
		const int32 entries = history->Entries();
		list->AddItemsMadeOnDemand(entries,
			[history](int32 n) { return new LogLineItem(history, n); });
		// Made now rather than when shown: it shows the duration up to now.
		if (entries > 0 && history->IsRunning(entries - 1))
			list->ItemAt(entries - 1);
	});
}

LogWin::~LogWin() = default;

bool LogWin::QuitRequested()
{
	PostWindowClosed(KIND_LOGFILE, Frame());
	return true;
}
