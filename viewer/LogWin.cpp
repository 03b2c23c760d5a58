#include "LogWin.h"

#include <ListView.h>
#include <ScrollView.h>

#include "KobboDefs.h"
#include "KobboMenuBar.h"
#include "WindowSlots.h"
#include "myLogfile.h"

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
	: BWindow(frame, SlotSpecOfKind(KIND_LOGFILE)->title, B_TITLED_WINDOW, 0, B_CURRENT_WORKSPACE)
{
	AddTextList(this, frame, [log](BListView* list) {
		char line[128];
		for (int32 n = 0; log != nullptr && log->GetString(n, line, sizeof line) != nullptr; n++)
			list->AddItem(new BStringItem(line, 0, true));
	});
}

LogWin::~LogWin() = default;

bool LogWin::QuitRequested()
{
	PostWindowClosed(KIND_LOGFILE, Frame());
	return true;
}
