#include "KobboApp.h"

#include <Alert.h>
#include <Screens.h>
#include <Window.h>

#include "AwakeHistory.h"
#include "ChartsAhead.h"
#include "KobboDefs.h"
#include "LogProblem.h"
#include "LogHistory.h"
#include "SleepChoice.h"
#include "WindowSlots.h"
#include "myLogfile.h"

namespace {

const char kSignature[] = "application/x-vnd.qz-uptraq";
// Posted to itself: open the next window of the start.
const uint32 kOpenNextAtStart = 'opnx';

const char kAboutTitle[] = "Uptraq";
const char kAboutText[] =
	"Uptraq 0.64\u00df (\u00a9 2026 the Uptraq authors)\n\n"
	"This program displays how long your computer is running Linux\n\n"
	"Programming: the Uptraq authors\n"
	"Icons: the Uptraq authors";

} // namespace

KobboApp::KobboApp()
	: BApplication(kSignature)
{
	// The log loads, and the charts are computed, while Qt connects to the
	// display.
	logfile = new myLogfile();
	SetSleepAsOff(ReadSleepAsOff(ChoicesPath().Path()));
	ComputeChartsAhead();

	SlotFrames frames = DefaultFrames();
	ReadFrames(SettingsPath().Path(), &frames, kit::screen_frames());
	for (int32 k = 0; k < kWindowSlotCount; k++)
		slots[k].frame = frames[k];

	chartsAhead->WaitUntilPrepared();
	TellLogProblem(*logfile);

	// The first window opens here, and with it the display that the loop
	// then watches; the others follow through the loop.
	OpenNextAtStart();
}

KobboApp::~KobboApp()
{
	chartsAhead.reset();  // it reads the log
	SlotFrames frames;
	for (int32 k = 0; k < kWindowSlotCount; k++)
		frames[k] = slots[k].frame;
	WriteFrames(SettingsPath(true).Path(), frames);
	delete logfile;
}

// The log's loading, then the start's charts (the summary's figures among
// them) in the order their windows open: the first one's while Qt connects
// to the display, each next one while the windows before it are built and
// drawn.
void KobboApp::ComputeChartsAhead()
{
	myLogfile* loading = logfile;
	std::vector<ChartsAhead::Job> jobs;
	for (const SlotSpec& row : kSlotTable) {
		const myLogfile* log = logfile;
		jobs.push_back({row.kind, [log, &row] {
			return ComputeViewerSlot(row, LogHistory::Of(*log, time(nullptr)));
		}});
	}
	chartsAhead
		= std::make_unique<ChartsAhead>([loading] { loading->LoadToRam(); }, std::move(jobs));
}

void KobboApp::MessageReceived(BMessage* message)
{
	if (message->what == MSG_WINDOW_CLOSED) {
		WindowClosed(message);
		return;
	}
	if (message->what == kOpenNextAtStart) {
		OpenNextAtStart();
		return;
	}
	if (message->what == MSG_SLEEP_AS_OFF) {
		TurnSleepAsOff();
		return;
	}
	int32 slot = SlotOfOpenMessage(message->what);
	if (slot >= 0) {
		OpenSlot(slot);
		return;
	}
	BApplication::MessageReceived(message);
}

void KobboApp::AboutRequested()
{
	BAlert* alert = new BAlert(kAboutTitle, kAboutText, "OK", nullptr, nullptr,
		B_WIDTH_AS_USUAL, B_INFO_ALERT);
	alert->Go();
}

void KobboApp::OpenSlot(int32 index)
{
	WindowSlot& slot = slots[index];
	if (slot.window != nullptr) {
		slot.window->Activate(true);
		return;
	}
	slot.window = kSlotTable[index].create(slot.frame, logfile);
	slot.window->Show();
}

// One window a message, each drawn before the next one is built: the first
// shows as soon as it can.
void KobboApp::OpenNextAtStart()
{
	if (nextAtStart >= kWindowSlotCount)
		return;
	const int32 slot = nextAtStart++;
	if (slots[slot].window == nullptr) {
		OpenSlot(slot);
		slots[slot].window->Sync();
	}
	if (nextAtStart < kWindowSlotCount)
		PostMessage(kOpenNextAtStart);
}

// The closing window still counts in CountWindows() here: the kit deletes it
// only after the messages queued before its deletion, this one included.
void KobboApp::WindowClosed(const BMessage* message)
{
	int32 slot = SlotOfKind(message->FindInt32(kClosedKindField, 0));
	if (slot >= 0) {
		slots[slot].window = nullptr;
		BRect frame;
		if (message->FindRect(kClosedFrameField, &frame) == B_OK)
			KeepFrame(slot, frame);
	}
	if (CountWindows() <= 1)
		PostMessage(B_QUIT_REQUESTED);
}

// Runs after every window agreed to quit: their closing messages are still
// queued and will be dropped, but the windows are not deleted yet.
bool KobboApp::QuitRequested()
{
	for (int32 k = 0; k < kWindowSlotCount; k++) {
		if (slots[k].window != nullptr)
			KeepFrame(k, slots[k].window->Frame());
	}
	return BApplication::QuitRequested();
}

// The open charts that spread time are made again where they stand, to show
// the choice; those the start has not opened yet drop what was computed
// for them ahead under the other choice.
void KobboApp::TurnSleepAsOff()
{
	SetSleepAsOff(!SleepAsOff());
	WriteSleepAsOff(ChoicesPath(true).Path(), SleepAsOff());
	for (int32 k = 0; k < kWindowSlotCount; k++) {
		BWindow* window = slots[k].window;
		if (!SpreadsTime(kSlotTable[k]))
			continue;
		ChartsAhead::Take(kSlotTable[k].kind);
		if (window == nullptr)
			continue;
		KeepFrame(k, window->Frame());
		slots[k].window = nullptr;
		OpenSlot(k);
		window->Quit();
	}
}

void KobboApp::KeepFrame(int32 slot, BRect frame)
{
	if (IsUsableFrame(frame))
		slots[slot].frame = frame;
}
