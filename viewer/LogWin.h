// The log window: the whole log as text, one line per log entry, oldest first, in
// a scrolling list under the menu bar. Built once, from the log loaded at
// start-up; window kind 5.
#pragma once

#include <Window.h>
#include <functional>

class BListView;
class myLogfile;

// The layout of the viewer's text windows: the menu bar across the top of
// window (whose frame is frame) and under it a list in a scroll view, in the
// fixed-width font; fill adds the list's lines before it is shown.
void AddTextList(BWindow* window, BRect frame, const std::function<void(BListView*)>& fill);

class LogWin : public BWindow {
public:
	LogWin(BRect frame, myLogfile* log);
	~LogWin() override;

	// Tells the application the window closes, and where it stood.
	bool QuitRequested() override;
};
