/*
 * Shows the log in a list whose lines format their text on demand from the window's LogHistory.
 * The lines point into that history, so the window updates it in place. ShowLog swaps the whole
 * list for a new log, while ShowPresent moves the present on and refreshes the last line if its
 * run is still going. The list helpers find their views again by the names "view" and "scr".
 */
#include "LogWin.h"

#include <ListView.h>
#include <MenuBar.h>
#include <ScrollBar.h>
#include <ScrollView.h>
#include <cstring>

#include "DamagedMark.h"
#include "EntryKind.h"
#include "KobboDefs.h"
#include "KobboMenuBar.h"
#include "LogLines.h"
#include "WindowSlots.h"
#include "myLogfile.h"

namespace {

// A crashed run's line, and the running one's, stand out by colour and mark.
const rgb_color kCrashColor = {190, 0, 0, 255};
const rgb_color kRunningColor = {0, 110, 0, 255};

} // namespace

LogLineItem::LogLineItem(const LogHistory* log, int32 entry) : fLog(log), fEntry(entry)
{
	const EntryKind kind = KindOf(*log, entry);
	if (kind == EntryKind::Running) {
		DisplayText();
		SetTextColor(kRunningColor);
		SetMark(B_DOT_ITEM_MARK);
	} else if (kind == EntryKind::Crash) {
		SetTextColor(kCrashColor);
		SetMark(B_CROSS_ITEM_MARK);
	}
}

const char* LogLineItem::ToolTip() const
{
	// An empty answer is kept too, so an entry without a tooltip is worked out once and gives null
	// from then on.
	if (!fToolTipText)
		fToolTipText = RunToolTip(*fLog, fEntry);
	return fToolTipText->empty() ? nullptr : fToolTipText->c_str();
}

void LogLineItem::Refresh()
{
	// Drops the kept text, so a pointer that DisplayText returned earlier is dangling from here
	// on.
	fText.reset();
	DisplayText();
}

const char* LogLineItem::DisplayText() const
{
	if (fText == nullptr) {
		// The extra kKindMarkSize is the room for the mark that strcat appends to the line.
		std::unique_ptr<char[]> text(new char[kLogLineSize + kKindMarkSize]);
		if (FormatLogLine(*fLog, fEntry, text.get()) == 0)
			return nullptr;
		if (const char* mark = KindMark(KindOf(*fLog, fEntry)))
			std::strcat(text.get(), mark);
		fText = std::move(text);
	}
	return fText.get();
}

namespace {

// The list's frame in window, whose bounds are bounds: under the menu bar,
// left of the scroll bar.
BRect list_frame(BRect bounds, const BMenuBar* menuBar)
{
	return BRect(0, menuBar->Frame().bottom + 1, bounds.right - B_V_SCROLL_BAR_WIDTH,
		bounds.bottom);
}

BScrollView* make_text_list(BRect listFrame, const std::function<void(BListView*)>& fill)
{
	BListView* list = new BListView(listFrame, "view", B_MULTIPLE_SELECTION_LIST,
		B_FOLLOW_ALL_SIDES, B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE);
	BScrollView* scroller
		= new BScrollView("scr", list, B_FOLLOW_ALL_SIDES, 0, false, true, B_FANCY_BORDER);
	fill(list);
	return scroller;
}

} // namespace

void AddTextList(BWindow* window, BRect frame, const std::function<void(BListView*)>& fill)
{
	// The frame is in screen coordinates, the children's are the window's own: (100, 50, 699, 449)
	// becomes (0, 0, 599, 399).
	BRect bounds = frame;
	bounds.OffsetTo(B_ORIGIN);
	KobboMenuBar* menuBar = new KobboMenuBar(bounds, nullptr);
	window->AddChild(menuBar);

	BScrollView* scroller = make_text_list(list_frame(bounds, menuBar), fill);
	window->AddChild(scroller);
	scroller->SetFont(be_fixed_font, B_FONT_ALL);
}

BListView* TextListOf(const BWindow* window)
{
	return dynamic_cast<BListView*>(window->FindView("view"));
}

void ReplaceTextList(BWindow* window, const std::function<void(BListView*)>& fill)
{
	BListView* old = TextListOf(window);
	BView* oldScroller = window->FindView("scr");
	if (old == nullptr || oldScroller == nullptr || window->KeyMenuBar() == nullptr)
		return;
	// Read first, because deleting the scroller deletes its child list as well.
	const float scrolledTo = old->Bounds().top;
	window->RemoveChild(oldScroller);
	delete oldScroller;
	BScrollView* scroller
		= make_text_list(list_frame(window->Bounds(), window->KeyMenuBar()), fill);
	window->AddChild(scroller);
	scroller->SetFont(be_fixed_font, B_FONT_ALL);
	if (BScrollBar* bar = scroller->ScrollBar(B_VERTICAL); bar != nullptr && scrolledTo > 0)
		bar->SetValue(scrolledTo);
}

// A null log gives a history of no entries, so the window opens with an empty list.
LogWin::LogWin(BRect frame, myLogfile* log)
	: BWindow(frame, SlotSpecOfKind(KIND_LOGFILE)->title, B_TITLED_WINDOW, 0, B_CURRENT_WORKSPACE),
	  fLog(log),
	  fHistory(log != nullptr ? LogHistory::Of(*log, time(nullptr))
							  : LogHistory(nullptr, 0, time(nullptr)))
{
	AddTextList(this, frame, [this](BListView* list) { Fill(list); });
}

LogWin::~LogWin() = default;

void LogWin::Fill(BListView* list)
{
	const LogHistory* history = &fHistory;
	const int32 entries = history->Entries();
	list->SetMarkColumn(true);
	// The lines get the address of fHistory, not a copy: a later assignment to the member is seen
	// by lines already made.
	list->AddItemsMadeOnDemand(entries, [history](int32 n) { return new LogLineItem(history, n); });
	// Made now rather than when shown: it shows the duration up to now.
	if (entries > 0 && history->IsRunning(entries - 1))
		list->ItemAt(entries - 1);
}

void LogWin::ShowLog(const myLogfile* log, const SlotContent&)
{
	// The old lines read the old log: they go before the history changes.
	ReplaceTextList(this, [this, log](BListView* list) {
		fLog = log;
		fHistory = LogHistory::Of(*log, time(nullptr));
		Fill(list);
	});
}

void LogWin::ShowPresent(int64 now)
{
	if (fLog == nullptr)
		return;
	fHistory = LogHistory::Of(*fLog, now);
	// With three entries last is 2; an empty log gives -1, and there is nothing to redraw.
	const int32 last = fHistory.Entries() - 1;
	BListView* list = TextListOf(this);
	if (list == nullptr || last < 0 || !fHistory.IsRunning(last))
		return;
	if (auto* item = dynamic_cast<LogLineItem*>(list->ItemAt(last))) {
		item->Refresh();
		list->InvalidateItem(last);
	}
}

bool LogWin::QuitRequested()
{
	// The frame is read and posted while the window still exists; answering true lets it close and
	// delete itself.
	PostWindowClosed(KIND_LOGFILE, Frame());
	return true;
}
