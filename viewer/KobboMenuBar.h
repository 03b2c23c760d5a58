// The menu bar at the top of every viewer window: "File" and "Window". Every
// item sends its message to the application, so any window's menu opens or
// activates any window, shows the About box and quits.
#pragma once

#include <MenuBar.h>

// The "count sleep as off" item of bar (null: none) shows the choice: marked
// while it is on; where the log has no boot facts, disabled, with a tooltip
// saying that there are no sleeps to take out.
void ShowSleepChoice(BMenuBar* bar, bool logHasFacts);
// The same while the boot facts are still being read: unmarked and
// disabled, with no tooltip, until ShowSleepChoice tells what they hold.
void ShowSleepChoiceAwaitingFacts(BMenuBar* bar);

class KobboMenuBar : public BMenuBar {
public:
	// frame: the bounds of the window that will hold the bar; name: null.
	KobboMenuBar(BRect frame, const char* name);
	~KobboMenuBar() override;
};
