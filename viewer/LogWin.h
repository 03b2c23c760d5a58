// The log window: the whole log as text, one line per log entry, oldest first, in
// a scrolling list under the menu bar. Built once, from the log loaded at
// start-up; window kind 5.
#pragma once

#include <Window.h>

class myLogfile;

class LogWin : public BWindow {
public:
	LogWin(BRect frame, myLogfile* log);
	~LogWin() override;

	// Tells the application the window closes, and where it stood.
	bool QuitRequested() override;
};
