// The summary window: the log's figures as a whole (SummaryLines.h) as a
// table of two columns, label and value, under the menu bar. Built once, from
// the log loaded at start-up; window kind 10.
#pragma once

#include <Window.h>

class myLogfile;

class SummaryWin : public BWindow {
public:
	SummaryWin(BRect frame, myLogfile* log);
	~SummaryWin() override;

	// Tells the application the window closes, and where it stood.
	bool QuitRequested() override;
};
