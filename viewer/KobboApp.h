// The viewer's application object. It owns the log, loaded once at start-up,
// and keeps one slot per window: the window while it is open, and the frame
// at which it opens, restored from the settings file and saved at exit.
#pragma once

#include <Application.h>
#include <atomic>
#include <memory>
#include <string>

#include "Settings.h"

#include <map>
#include <string>

class BWindow;
class ChartsAhead;
class LogReload;
class myLogfile;

struct WindowSlot {
	// Not owned: a window deletes itself when it closes.
	BWindow* window = nullptr;
	BRect frame;
};

class KobboApp : public BApplication {
public:
	// Loads the log, starts computing the charts ahead, restores the frames
	// and opens the first window; the others open one after another, in slot
	// order, once the loop runs, each drawn before the next is built.
	// logPath: the log to show (read-only) instead of the system's; null
	// for the system's. It names this copy for the single launch, and
	// stays valid while the application exists.
	explicit KobboApp(const char* logPath = nullptr);
	// Saves the slots' frames, unless the quit already did.
	~KobboApp() override;

	void MessageReceived(BMessage* message) override;
	// Quitting keeps the arrangement: every open window's frame goes into
	// its slot, as closing the window would have put it there, and the
	// frames are saved. What could not be saved in this run (the frames,
	// the sleep choice) is shown in an alert naming each file and why,
	// unless a termination signal asked for the quit.
	bool QuitRequested() override;
	// Saves the frames unless the quit did, and answers the exit status:
	// 0, or 1 when something the run should have saved was not.
	int Finish();
	void AboutRequested() override;

	// Once a minute: the running run's length moves on in the windows.
	void Pulse() override;

	const WindowSlot& Slot(int32 index) const { return slots[index]; }
	// The log the windows show now.
	const myLogfile* Log() const { return logfile; }

private:
	// Opens the slot's window at the slot's frame, or brings it to the front.
	void OpenSlot(int32 index);
	// The slot's open window says what it shows: its title (WindowTitle.h)
	// and its menu's sleep choice (KobboMenuBar.h), for the log now shown.
	void ShowChoice(int32 index);
	void WindowClosed(const BMessage* message);
	// Opens the next slot's window of the start, unless a menu already did.
	void OpenNextAtStart();
	// Starts loading the log and computing the charts of the windows the
	// start opens.
	void ComputeChartsAhead();
	// "Arrange windows": the open windows tiled over the available area of
	// the screen that shows the first of them, in slot order.
	void ArrangeWindows();
	// "Default places": every window at its default frame, the closed
	// ones when they open again.
	void DefaultPlaces();
	// Turns the "count sleep as off" choice over (SleepChoice.h).
	void TurnSleepAsOff();
	// A usable frame becomes the slot's; any other leaves the slot's own.
	void KeepFrame(int32 slot, BRect frame);
	// A change to the log file: an added record or another file at its
	// path starts a reload; the heartbeat's touch does not.
	void LogChanged(const BMessage* message);
	// Every window's "count sleep as off" item, once the boot facts that
	// some were shown without are read (told by the thread that read them).
	void ShowChoicesOnceFactsAreRead();
	// The reloaded log goes to every open window.
	void ShowReloaded();
	void SaveFrames();
	// Keeps what became of a write of path: a failure is said on standard
	// error at once and kept for the quit, a success forgets it.
	void Saved(const std::string& path, status_t status, const std::string& reason);

	myLogfile* logfile = nullptr;
	// The path of the log shown when it is not the system's; else empty.
	std::string otherLog;
	std::unique_ptr<ChartsAhead> chartsAhead;
	std::unique_ptr<LogReload> reload;
	// The summary computed ahead without the boot facts, which were not
	// read yet; and the facts read since. Whichever comes second asks for
	// a reload, which shows the summary with the facts.
	std::atomic<bool> summaryLacksFacts{false};
	std::atomic<bool> factsRead{false};
	// A window's choice was shown before the boot facts were read.
	bool choicesAwaitFacts = false;
	// In slot order.
	WindowSlot slots[kWindowSlotCount];
	// The slot whose window the start opens next; kWindowSlotCount once
	// every window was opened.
	int32 nextAtStart = 0;
	// Why each file that could not be written was not, by path.
	std::map<std::string, std::string> unsaved;
	bool framesSaved = false;
};
