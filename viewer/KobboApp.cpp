#include "KobboApp.h"

#include <Alert.h>
#include <NodeMonitor.h>
#include <Path.h>
#include <Screens.h>
#include <Window.h>
#include <string>
#include <sys/stat.h>

#include "AwakeHistory.h"
#include "BootFacts.h"
#include "ChartsAhead.h"
#include "KobboDefs.h"
#include "KobboMenuBar.h"
#include "LiveWindow.h"
#include "LogHistory.h"
#include "LogProblem.h"
#include "LogReload.h"
#include "SleepChoice.h"
#include "TimeUnits.h"
#include "WindowSlots.h"
#include "WindowTiling.h"
#include "WindowTitle.h"
#include "myLogfile.h"

namespace {

const char kSignature[] = "application/x-vnd.qz-uptraq";
// Posted to itself: open the next window of the start.
const uint32 kOpenNextAtStart = 'opnx';
// Posted by the loop when the log read again can be shown.
const uint32 kLogReloaded = 'rlod';
// Posted by the thread that reads the boot facts once they are read.
const uint32 kFactsRead = 'fcrd';
// The running run's length moves on once a minute.
const bigtime_t kPresentPulse = kSecondsPerMinute * 1'000'000;

// The start's charts are computed on two threads: at a million boots the
// timelines' windows no longer wait for the profiles before them.
const int kChartThreads = 2;

// About 4,000 boots' facts, read in a few milliseconds.
const off_t kFactsTheSummaryWaitsFor = off_t{1} << 20;

// The path that names this copy for the single launch: the log's.
const char* instance_path(const char* logPath)
{
	if (logPath != nullptr)
		return logPath;
	static const std::string systemLog = [] {
		const myLogfile log;
		return std::string(log.FilePath() != nullptr ? log.FilePath() : "");
	}();
	return systemLog.empty() ? nullptr : systemLog.c_str();
}

const char kAboutTitle[] = "Uptraq";
const char kAboutIntro[] = "Uptraq 0.64\u00df (\u00a9 2026 the Uptraq authors)\n\n"
						   "This program displays how long your computer is running Linux\n\n";
const char kAboutCredits[] = "Programming: the Uptraq authors\n"
							 "Icons: the Uptraq authors";

void place(BWindow* window, BRect frame)
{
	window->MoveTo(frame.left, frame.top);
	window->ResizeTo(frame.Width(), frame.Height());
}

// The available area of the screen that holds most of frame; the first
// screen's when none does.
BRect area_of(BRect frame)
{
	const std::vector<BRect> screens = kit::screen_frames();
	const std::vector<BRect> areas = kit::available_screen_frames();
	if (areas.empty())
		return BRect();
	size_t best = 0;
	float bestShare = -1;
	for (size_t k = 0; k < screens.size() && k < areas.size(); k++) {
		const BRect common = screens[k] & frame;
		const float share = common.IsValid() ? common.Width() * common.Height() : 0;
		if (share > bestShare) {
			best = k;
			bestShare = share;
		}
	}
	return areas[best];
}

// The frames of a first start, without saved ones: the windows arranged as
// "Arrange windows" arranges them, over the screen of the first default
// frame, with the decoration assumed until windows are shown.
SlotFrames first_start_frames()
{
	SlotFrames frames = DefaultFrames();
	const std::vector<BRect> tiles
		= TileWindows(kWindowSlotCount, area_of(frames[0]), kit::current_window_decoration());
	for (size_t k = 0; k < tiles.size() && k < frames.size(); k++) {
		if (IsUsableFrame(tiles[k]))
			frames[k] = tiles[k];
	}
	return frames;
}

} // namespace

KobboApp::KobboApp(const char* logPath) : BApplication(kSignature, instance_path(logPath), nullptr)
{
	// The log loads, and the charts are computed, while Qt connects to the
	// display.
	logfile = logPath != nullptr ? new myLogfile(BPath(logPath)) : new myLogfile();
	if (logPath != nullptr)
		otherLog = logPath;
	SetSleepAsOff(ReadSleepAsOff(ChoicesPath().Path()));
	if (logfile->FilePath() != nullptr)
		reload = std::make_unique<LogReload>(logfile->FilePath());
	ComputeChartsAhead();

	SlotFrames frames = DefaultFrames();
	const ssize_t read = ReadFrames(SettingsPath().Path(), &frames, kit::screen_frames());
	if (read == B_ENTRY_NOT_FOUND || read == B_BAD_VALUE)
		frames = first_start_frames();
	for (int32 k = 0; k < kWindowSlotCount; k++)
		slots[k].frame = frames[k];

	chartsAhead->WaitUntilPrepared();
	TellLogProblem(*logfile);

	// Records added from now on are shown: the log's path is watched
	// (the file may come to be later), and read again on its thread.
	if (reload != nullptr) {
		WatchDescriptor(reload->Fd(), kLogReloaded);
		watch_node(logfile->FilePath(), B_WATCH_NAME | B_WATCH_STAT, this);
	}
	SetPulseRate(kPresentPulse);

	// The first window opens here, and with it the display that the loop
	// then watches; the others follow through the loop.
	OpenNextAtStart();
}

KobboApp::~KobboApp()
{
	stop_watching(this);
	WatchDescriptor(-1, kLogReloaded);
	chartsAhead.reset(); // it reads the log and asks the reload
	reload.reset();
	if (!framesSaved)
		SaveFrames();
	delete logfile;
}

int KobboApp::Finish()
{
	if (!framesSaved)
		SaveFrames();
	return unsaved.empty() ? 0 : 1;
}

void KobboApp::SaveFrames()
{
	SlotFrames frames;
	for (int32 k = 0; k < kWindowSlotCount; k++)
		frames[k] = slots[k].frame;
	const std::string path = SettingsPath(true).Path();
	std::string reason;
	Saved(path, WriteFrames(path.c_str(), frames, &reason), reason);
	framesSaved = true;
}

void KobboApp::Saved(const std::string& path, status_t status, const std::string& reason)
{
	if (status == B_OK) {
		unsaved.erase(path);
		return;
	}
	const std::string text
		= !reason.empty() ? reason : "cannot write " + path + ": " + status_text(status);
	std::fprintf(stderr, "uptraq: %s\n", text.c_str());
	unsaved[path] = text;
}

// The log's loading, then the start's charts (the summary's figures among
// them) in the order their windows open: the first one's while Qt connects
// to the display, each next one while the windows before it are built and
// drawn. The boot facts are read on another thread meanwhile.
void KobboApp::ComputeChartsAhead()
{
	myLogfile* loading = logfile;
	// A small sidecar is read sooner than a window is drawn: the summary
	// waits for it and shows its rows of sleep at once.
	struct stat facts;
	const bool factsAreLarge = stat(boot_facts_path(logfile->FilePath()).c_str(), &facts) == 0
		&& facts.st_size > kFactsTheSummaryWaitsFor;
	std::vector<ChartsAhead::Job> jobs;
	for (const SlotSpec& row : kSlotTable) {
		const myLogfile* log = logfile;
		// Else a chart that reads the boot facts waits until they are read
		// beside, after the windows that need none.
		jobs.push_back(
			{row.kind, !SleepAsOff() && ReadsBootFacts(row), [this, log, &row, factsAreLarge] {
				 const int64 now = time(nullptr);
				 // Else the summary waits for no facts: its rows of sleep follow.
				 if (row.role == SlotRole::Summary && factsAreLarge) {
					 summaryLacksFacts = true;
					 if (!factsRead)
						 return ComputeViewerSlot(row,
							 LogHistory(log->Records(), log->Count(), now));
					 summaryLacksFacts = false;
				 }
				 return ComputeViewerSlot(row, LogHistory::Of(*log, now));
			 }});
	}
	// The boot facts are read beside, once the windows that need none are
	// shown: only the summary, the log window's tooltips, the crashes per
	// kernel and sleep as off need them. Counting sleep as off, every chart
	// that spreads time needs them: they are read at once.
	LogReload* reloading = reload.get();
	chartsAhead
		= std::make_unique<ChartsAhead>([loading] { loading->LoadToRam(); }, std::move(jobs),
			[this, loading, reloading] {
				loading->Facts().Any();
				factsRead = true;
				if (summaryLacksFacts && reloading != nullptr)
					reloading->Request(loading->FactsReadSoFar());
				PostMessage(kFactsRead);
			},
			kChartThreads);
	if (SleepAsOff())
		chartsAhead->StartBeside();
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
	if (message->what == B_NODE_MONITOR) {
		LogChanged(message);
		return;
	}
	if (message->what == kLogReloaded) {
		ShowReloaded();
		return;
	}
	if (message->what == kFactsRead) {
		ShowChoicesOnceFactsAreRead();
		return;
	}
	if (message->what == MSG_ARRANGE_WINDOWS) {
		ArrangeWindows();
		return;
	}
	if (message->what == MSG_DEFAULT_PLACES) {
		DefaultPlaces();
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
	// Which log the windows show: the system's or one given to read.
	const std::string text = std::string(kAboutIntro) + "Log: "
		+ (logfile->FilePath() != nullptr ? logfile->FilePath() : "none") + "\n\n" + kAboutCredits;
	BAlert* alert = new BAlert(kAboutTitle, text.c_str(), "OK", nullptr, nullptr, B_WIDTH_AS_USUAL,
		B_INFO_ALERT);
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
	ShowChoice(index);
	slot.window->Show();
}

void KobboApp::ShowChoice(int32 index)
{
	BWindow* window = slots[index].window;
	if (window == nullptr)
		return;
	const LogHistory log = LogHistory::Of(*logfile, time(nullptr));
	window->SetTitle(WindowTitle(kSlotTable[index], AwakeCharts(log), otherLog).c_str());
	// With the choice off, nothing but the item waits for the boot facts: a
	// window shown while they are read offers it once they are.
	if (!SleepAsOff() && !logfile->FactsAreRead()) {
		choicesAwaitFacts = true;
		ShowSleepChoiceAwaitingFacts(window->KeyMenuBar());
		return;
	}
	ShowSleepChoice(window->KeyMenuBar(), log.Facts().Any());
}

void KobboApp::ShowChoicesOnceFactsAreRead()
{
	if (!choicesAwaitFacts || !logfile->FactsAreRead())
		return;
	choicesAwaitFacts = false;
	for (int32 k = 0; k < kWindowSlotCount; k++)
		ShowChoice(k);
}

// One window a message, each drawn before the next one is built: the first
// shows as soon as it can.
void KobboApp::OpenNextAtStart()
{
	if (nextAtStart >= kWindowSlotCount)
		return;
	const int32 slot = nextAtStart++;
	// The boot facts are read once every window that needs none is shown.
	if (ReadsBootFacts(kSlotTable[slot]))
		chartsAhead->StartBeside();
	if (slots[slot].window == nullptr) {
		OpenSlot(slot);
		slots[slot].window->Sync();
	}
	if (nextAtStart < kWindowSlotCount)
		PostMessage(kOpenNextAtStart);
	else
		chartsAhead->StartBeside();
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
	SaveFrames();
	if (!unsaved.empty() && QuitSignal() == 0) {
		std::string text = "Uptraq could not save what it keeps between runs:\n";
		for (const auto& [path, reason] : unsaved)
			text += "\n" + reason;
		BAlert* alert = new BAlert("Uptraq", text.c_str(), "OK", nullptr, nullptr, B_WIDTH_AS_USUAL,
			B_WARNING_ALERT);
		alert->Go();
	}
	return BApplication::QuitRequested();
}

void KobboApp::LogChanged(const BMessage* message)
{
	const int32 opcode = message->FindInt32("opcode", 0);
	const int32 fields = message->FindInt32("fields", 0);
	const bool added = opcode == B_STAT_CHANGED && (fields & B_STAT_SIZE) != 0;
	const bool replaced = opcode == B_ENTRY_CREATED || opcode == B_ENTRY_MOVED;
	if ((added || replaced) && reload != nullptr)
		reload->Request(logfile->FactsReadSoFar());
}

void KobboApp::ShowReloaded()
{
	std::optional<LogReload::Result> result = reload != nullptr ? reload->Take() : std::nullopt;
	if (!result || result->contents.size() != static_cast<size_t>(kWindowSlotCount))
		return;
	// What was computed ahead at start reads the old log: windows opened
	// from now on compute from the new one.
	chartsAhead.reset();
	myLogfile* previous = logfile;
	logfile = result->log.release();
	for (int32 k = 0; k < kWindowSlotCount; k++) {
		if (auto* window = dynamic_cast<LiveWindow*>(slots[k].window))
			window->ShowLog(logfile, result->contents[static_cast<size_t>(k)]);
		ShowChoice(k);
	}
	delete previous;
}

void KobboApp::Pulse()
{
	const int64 now = time(nullptr);
	for (WindowSlot& slot : slots) {
		if (auto* window = dynamic_cast<LiveWindow*>(slot.window))
			window->ShowPresent(now);
	}
}

void KobboApp::ArrangeWindows()
{
	std::vector<BWindow*> open;
	for (const WindowSlot& slot : slots) {
		if (slot.window != nullptr)
			open.push_back(slot.window);
	}
	if (open.empty())
		return;
	const std::vector<BRect> frames = TileWindows(static_cast<int>(open.size()),
		area_of(open.front()->Frame()), kit::current_window_decoration());
	for (size_t k = 0; k < open.size() && k < frames.size(); k++)
		place(open[k], frames[k]);
}

void KobboApp::DefaultPlaces()
{
	const SlotFrames defaults = DefaultFrames();
	for (int32 k = 0; k < kWindowSlotCount; k++) {
		slots[k].frame = defaults[k];
		if (slots[k].window != nullptr)
			place(slots[k].window, defaults[k]);
	}
}

void KobboApp::TurnSleepAsOff()
{
	SetSleepAsOff(!SleepAsOff());
	const std::string path = ChoicesPath(true).Path();
	std::string reason;
	Saved(path, WriteSleepAsOff(path.c_str(), SleepAsOff(), &reason), reason);
	for (int32 k = 0; k < kWindowSlotCount; k++) {
		BWindow* window = slots[k].window;
		if (!SpreadsTime(kSlotTable[k])) {
			// The summary's last line says the choice.
			if (kSlotTable[k].role == WindowRole::Summary) {
				ChartsAhead::Take(kSlotTable[k].kind);
				if (auto* live = dynamic_cast<LiveWindow*>(window))
					live->ShowPresent(time(nullptr));
			}
			ShowChoice(k);
			continue;
		}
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
