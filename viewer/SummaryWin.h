// The summary window: the log's figures as a whole (SummaryLines.h) as a
// table of two columns, label and value, under the menu bar; window kind 10.
// It follows the log read again, and the running run's length once a minute.
#pragma once

#include <Window.h>
#include <string>
#include <vector>

#include "LiveWindow.h"

class myLogfile;

class SummaryWin : public BWindow, public LiveWindow {
public:
	SummaryWin(BRect frame, myLogfile* log);
	~SummaryWin() override;

	// Tells the application the window closes, and where it stood.
	bool QuitRequested() override;

	void ShowLog(const myLogfile* log, const SlotContent& content) override;
	void ShowPresent(int64 now) override;

private:
	// The lines in place of those shown, where the list stands.
	void ShowLines(const std::vector<std::string>& lines);

	const myLogfile* fLog;
};
