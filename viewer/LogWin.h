// The log window: the whole log as text, one line per log entry, oldest first, in
// a scrolling list under the menu bar. Built once, from the log loaded at
// start-up; window kind 5.
#pragma once

#include <ListView.h>
#include <Window.h>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "LiveWindow.h"
#include "LogHistory.h"

class myLogfile;

// One entry's line (LogLines.h), made when the list first shows it: a list
// shows a few dozen of a log's many thousand lines. Each line reads the log
// against the present the window was built at, so that the running entry's
// line shows the duration up to then.
class LogLineItem final : public BListItem {
public:
	LogLineItem(const LogHistory* log, int32 entry);

	// Null when the log has no such entry.
	const char* DisplayText() const override;
	// Makes the text again, as the log reads now.
	void Refresh();
	// Made when first asked for: it reads the boot facts, which may still
	// be being read while the window opens.
	const char* ToolTip() const override;

private:
	const LogHistory* fLog;
	int32 fEntry;
	mutable std::unique_ptr<char[]> fText;
	mutable std::optional<std::string> fToolTipText;
};

// The layout of the viewer's text windows: the menu bar across the top of
// window (whose frame is frame) and under it a list in a scroll view, in the
// fixed-width font; fill adds the list's lines before it is shown.
void AddTextList(BWindow* window, BRect frame, const std::function<void(BListView*)>& fill);
// Replaces the list that AddTextList put into window by one that fill fills,
// scrolled to where the old one stood.
void ReplaceTextList(BWindow* window, const std::function<void(BListView*)>& fill);
// The list of a window made by AddTextList.
BListView* TextListOf(const BWindow* window);

class LogWin : public BWindow, public LiveWindow {
public:
	LogWin(BRect frame, myLogfile* log);
	~LogWin() override;

	// Tells the application the window closes, and where it stood.
	bool QuitRequested() override;

	void ShowLog(const myLogfile* log, const SlotContent& content) override;
	// The running entry's line shows its duration up to now.
	void ShowPresent(int64 now) override;

private:
	// The log's lines into list, each made when first shown.
	void Fill(BListView* list);

	const myLogfile* fLog;
	// The log as its lines read it.
	LogHistory fHistory;
};
