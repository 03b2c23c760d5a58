// The viewer's application object: the slots, the open and closing messages,
// the quit after the last window, the About box and the saved frames.
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <poll.h>
#include <unistd.h>

#include "Alert.h"
#include "BalkenWin.h"
#include "BootFacts.h"
#include "KobboDefs.h"
#include "ListView.h"
#include "LogWin.h"
#include "MenuBar.h"
#include "Process.h"
#include "Screens.h"
#include "ScrollBar.h"
#include "ShadowBox.h"
#include "SleepChoice.h"
#include "StatistikView.h"
#include "SummaryWin.h"
#include "ViewerAppFixture.h"
#include "WindowSlots.h"

namespace {

template<typename Window>
bool is_a(const BWindow* window)
{
	return dynamic_cast<const Window*>(window) != nullptr;
}

// The slot table as the viewer documents it, row by row: the open message as
// its documented number.
struct SlotRow {
	// Kept apart from the viewer's own constants: taken from there, a changed number would pass
	// unnoticed.
	uint32 code;
	int32 kind;
	bool (*isOfClass)(const BWindow*);
	const char* title;
	BRect defaultFrame;
};
const SlotRow kSlotRows[kWindowSlotCount] = {
	{0x6f706877, 3, is_a<StdWoWin>, "hours per day (1 week)", BRect(100, 100, 297, 250)},
	{0x6f706879, 4, is_a<StdMoWin>, "hours per day (1 year)", BRect(120, 120, 460, 270)},
	{0x6f707364, 1, is_a<StdDownWin>, "shutdown reasons", BRect(140, 140, 340, 290)},
	{0x6f706d68, 2, is_a<StdDayWin>, "minutes per hour (1 day)", BRect(160, 160, 840, 310)},
	{0x6f706c67, 5, is_a<LogWin>, "Logfile", BRect(180, 180, 800, 330)},
	{0x6f706172, 7, is_a<AvRunWin>, "average runtime", BRect(200, 200, 700, 350)},
	{0x6f706564, 8, is_a<EndlDayWin>, "endless day", BRect(220, 220, 320, 370)},
	{0x6f706577, 9, is_a<EndlWeekWin>, "endless week", BRect(240, 240, 340, 390)},
	{0x6f706175, 10, is_a<SummaryWin>, "average uptime", BRect(260, 260, 560, 410)},
	{0x6f70656d, 11, is_a<EndlMonthWin>, "endless month", BRect(280, 280, 380, 430)},
	{0x6f706b63, 12, is_a<KernelWin>, "crashes per kernel", BRect(300, 300, 600, 450)},
};

SlotFrames DocumentedDefaults()
{
	SlotFrames frames;
	for (int32 k = 0; k < kWindowSlotCount; k++)
		frames[k] = kSlotRows[k].defaultFrame;
	return frames;
}

// Frames unlike the defaults, as a previous run may have saved them.
SlotFrames Moved()
{
	// Each slot gets a different frame, so a mix-up between slots shows. All are 300 wide and 180
	// high: slot 3 is at (430, 315, 730, 495).
	SlotFrames frames;
	for (int32 k = 0; k < kWindowSlotCount; k++)
		frames[k] = BRect(400 + 10 * k, 300 + 5 * k, 700 + 10 * k, 480 + 5 * k);
	return frames;
}

// Posting this to the application does not close a window. For a kind that has a slot, the slot
// forgets its window while the window itself lives on.
BMessage Closing(int32 kind, BRect frame)
{
	BMessage message(MSG_WINDOW_CLOSED);
	message.AddInt32("kind", kind);
	message.AddRect("pos", frame);
	return message;
}

const char* LastLogLine(const BWindow* window)
{
	// A window without a list under this name gives null here, and the caller gets an empty string
	// to compare instead of a crash.
	auto* list = dynamic_cast<BListView*>(window->FindView("view"));
	if (list == nullptr || list->CountItems() == 0)
		return "";
	return list->ItemAt(list->CountItems() - 1)->DisplayText();
}

// Runs step on each turn of Qt's loop while an alert is shown, including
// inside the alert's own modal loop, until step answers false.
class AlertDriver {
public:
	// The timer callback captures this, so the driver has to stay where it was built; the QTimer
	// member already rules out copying. The connection ends with the timer, and so with the
	// driver.
	explicit AlertDriver(std::function<bool(BAlert*)> step) : fStep(std::move(step))
	{
		// An interval of 0 fires whenever the loop has handled its waiting events, and a nested
		// modal loop serves it too.
		fTimer.setInterval(0);
		QObject::connect(&fTimer, &QTimer::timeout, [this] {
			// With no alert up, step is not called and the timer runs on, so a driver can be set
			// up before the alert is asked for.
			if (BAlert* alert = BAlert::Current(); alert != nullptr && !fStep(alert))
				fTimer.stop();
		});
		fTimer.start();
	}

private:
	std::function<bool(BAlert*)> fStep;
	QTimer fTimer;
};

TEST_F(ViewerApp, StartOpensEveryWindowInSlotOrderAtItsSavedFrame)
{
	Start();
	ASSERT_EQ(app->CountWindows(), kWindowSlotCount);
	for (int32 k = 0; k < kWindowSlotCount; k++) {
		SCOPED_TRACE(kSlotRows[k].title);
		BWindow* window = app->Slot(k).window;
		ASSERT_NE(window, nullptr);
		EXPECT_TRUE(kSlotRows[k].isOfClass(window));
		EXPECT_STREQ(window->Title(), kSlotRows[k].title);
		EXPECT_EQ(app->WindowAt(k), window) << "created in slot order";
		EXPECT_FALSE(window->IsHidden());
		EXPECT_EQ(window->Frame(), kSlotRows[k].defaultFrame);
		EXPECT_EQ(app->Slot(k).frame, kSlotRows[k].defaultFrame);
	}
	EXPECT_STREQ(LastLogLine(app->Slot(4).window),
		"10.01.2000 10:00:00 - --.--.---- --:--:-- - 2:00:00");
}

// What a chart shows: each column's value, divisor, caption and label.
std::vector<std::string> ChartShown(const BWindow* window)
{
	std::vector<std::string> shown;
	// The reference cast throws std::bad_cast for a window that is no chart, so callers sort out
	// the other kinds first.
	const StatistikView* chart = dynamic_cast<const BalkenWin&>(*window).ChartView();
	for (int32 i = 0; i < chart->Elements(); i++) {
		const myShadowBox* bar = chart->Bar(i);
		// A bar may have no caption; null counts as an empty one, since adding a null pointer to a
		// string is undefined.
		shown.push_back(std::to_string(bar->value) + "/" + std::to_string(bar->divisor) + " "
			+ (bar->Text() != nullptr ? bar->Text() : "") + " " + chart->Label(i)->Text());
	}
	return shown;
}

std::vector<std::string> ListLines(const BWindow* window)
{
	std::vector<std::string> lines;
	auto* list = dynamic_cast<BListView*>(window->FindView("view"));
	// The cast to BStringItem is unchecked, so this suits lists made of string items. A window
	// without a list gives no lines.
	for (int32 i = 0; list != nullptr && i < list->CountItems(); i++)
		lines.push_back(static_cast<BStringItem*>(list->ItemAt(i))->Text());
	return lines;
}

// The start computes the charts (and the summary) ahead: it must show and
// print what each window computing its own shows and prints.
TEST_F(ViewerApp, StartShowsAndPrintsWhatEachChartWindowComputesItself)
{
	testing::internal::CaptureStdout();
	Start();
	const std::string started = testing::internal::GetCapturedStdout();
	myLogfile log;
	log.LoadToRam();
	std::string printed;
	for (int32 k = 0; k < kWindowSlotCount; k++) {
		const bool summary = kSlotTable[k].kind == KIND_AVERAGE_UPTIME;
		if (kSlotTable[k].chart == nullptr && !summary)
			continue;
		SCOPED_TRACE(kSlotRows[k].title);
		auto shown = [summary](const BWindow* window) {
			return summary ? ListLines(window) : ChartShown(window);
		};
		testing::internal::CaptureStdout();
		std::unique_ptr<BWindow> own(kSlotTable[k].create(kSlotRows[k].defaultFrame, &log));
		printed += testing::internal::GetCapturedStdout();
		EXPECT_FALSE(shown(own.get()).empty());
		EXPECT_EQ(shown(app->Slot(k).window), shown(own.get()));
	}
	EXPECT_EQ(started, printed);
}

// The start opens its windows through the loop, so a menu can open one
// before the start reaches its slot.
TEST_F(ViewerApp, AWindowOpenedBeforeTheStartReachesItsSlotIsNotOpenedTwice)
{
	// Built directly so that the loop has not turned yet. A Settle() before the message below
	// would let the start reach the log's slot first, and the test would show nothing.
	app = std::make_unique<KobboApp>();
	ASSERT_NE(app->Slot(0).window, nullptr) << "the first window opens at once";
	app->PostMessage(MSG_OPEN_LOGFILE);
	Settle();
	// A second log window would raise this count even though slot 4 can hold one pointer.
	EXPECT_EQ(app->CountWindows(), kWindowSlotCount);
	for (int32 k = 0; k < kWindowSlotCount; k++) {
		SCOPED_TRACE(kSlotRows[k].title);
		ASSERT_NE(app->Slot(k).window, nullptr);
		EXPECT_TRUE(kSlotRows[k].isOfClass(app->Slot(k).window));
	}
}

TEST_F(ViewerApp, StoredFramesPlaceTheWindowsAndAQuitFromTheMenuKeepsWhereTheyWentSince)
{
	// Has to come before Start(), which takes the stored frames when it opens the windows.
	SaveSettings(Moved());
	Start();
	for (int32 k = 0; k < kWindowSlotCount; k++)
		EXPECT_EQ(app->Slot(k).window->Frame(), Moved()[k]) << kSlotRows[k].title;

	// Moved and resized during the run, one of them closed before the quit.
	app->Slot(0).window->MoveTo(20, 30);
	app->Slot(3).window->ResizeTo(150, 90);
	app->Slot(6).window->MoveTo(600, 10);
	Settle();
	// Slot 6 closes after its move, so its last place must survive in the slot until the quit
	// saves it.
	kit::testing::CloseByUser(app->Slot(6).window);
	Settle();
	ASSERT_EQ(app->Slot(6).window, nullptr);
	BMenuItem* quit = app->Slot(5).window->KeyMenuBar()->FindItem(B_QUIT_REQUESTED);
	ASSERT_NE(quit, nullptr);
	quit->Invoke();
	Settle();
	EXPECT_TRUE(Quitted());
	// The file is read once the application is gone, so the check covers whatever its end still
	// writes.
	app.reset();
	SlotFrames expected = Moved();
	// A move keeps the size: slot 0 goes from (400, 300, 700, 480) to (20, 30, 320, 210).
	expected[0].OffsetTo(20, 30);
	// A resize keeps the top left corner, and a BRect's width is right minus left: slot 3 starts
	// at (430, 315), so it ends at (580, 405).
	expected[3].right = expected[3].left + 150;
	expected[3].bottom = expected[3].top + 90;
	expected[6].OffsetTo(600, 10);
	EXPECT_EQ(ReadBytes(env.SettingsPath()).size(), kSettingsFileSize);
	EXPECT_EQ(SavedFrames(), expected);
}

TEST_F(ViewerApp, EveryOpenMessageReopensAClosedSlotAtItsFrameOrActivatesAnOpenOne)
{
	Start();
	for (int32 k = 0; k < kWindowSlotCount; k++) {
		SCOPED_TRACE(kSlotRows[k].title);
		BWindow* first = app->Slot(k).window;
		// The left edge differs by slot while the size stays 350 by 160, so a frame stored in the
		// wrong slot is noticed.
		BRect closedAt(300 + k, 310, 650 + k, 470);
		first->MoveTo(closedAt.left, closedAt.top);
		first->ResizeTo(closedAt.Width(), closedAt.Height());
		Settle();
		CloseByUser(first);
		Settle();
		EXPECT_EQ(app->Slot(k).window, nullptr);
		EXPECT_EQ(app->Slot(k).frame, closedAt);
		EXPECT_EQ(app->CountWindows(), kWindowSlotCount - 1);
		// A closing message of the slot's documented kind sets its frame.
		closedAt.OffsetBy(7, 3);
		// The frame was shifted by (7, 3) first. Otherwise the slot would already hold it from the
		// real close, and the message could be ignored without failing the check.
		BMessage closing = Closing(kSlotRows[k].kind, closedAt);
		app->PostMessage(&closing);
		Settle();
		EXPECT_EQ(app->Slot(k).frame, closedAt);

		app->PostMessage(kSlotRows[k].code);
		Settle();
		BWindow* reopened = app->Slot(k).window;
		ASSERT_NE(reopened, nullptr);
		EXPECT_TRUE(kSlotRows[k].isOfClass(reopened));
		EXPECT_EQ(reopened->Frame(), closedAt);
		EXPECT_FALSE(reopened->IsHidden());
		EXPECT_EQ(app->CountWindows(), kWindowSlotCount);

		// Open now: brought to the front, no second window.
		app->Slot((k + 1) % kWindowSlotCount).window->Activate(true);
		// The neighbour's window is in front now, slot 0's in the case of slot 9. Had the reopened
		// window stayed active, the IsActive() check below would prove nothing.
		Settle();
		app->PostMessage(kSlotRows[k].code);
		Settle();
		EXPECT_EQ(app->Slot(k).window, reopened);
		EXPECT_EQ(app->CountWindows(), kWindowSlotCount);
		EXPECT_TRUE(reopened->IsActive());
	}
	EXPECT_FALSE(Quitted());
}

TEST_F(ViewerApp, AReopenedWindowComputesItsContentAnew)
{
	Start();
	BWindow* logWindow = app->Slot(4).window;
	EXPECT_STREQ(LastLogLine(logWindow), "10.01.2000 10:00:00 - --.--.---- --:--:-- - 2:00:00");
	CloseByUser(logWindow);
	Settle();
	// The clock moves while the log window is closed: 1800 seconds turn 2:00:00 into 2:30:00,
	// which a window showing stored text would miss.
	test_clock::SetPresent(kPresent + 1800);
	app->PostMessage(MSG_OPEN_LOGFILE);
	Settle();
	ASSERT_NE(app->Slot(4).window, nullptr);
	EXPECT_STREQ(LastLogLine(app->Slot(4).window),
		"10.01.2000 10:00:00 - --.--.---- --:--:-- - 2:30:00");
}

TEST_F(ViewerApp, AverageUptimeShowsTheLogsFiguresAsLabelAndValue)
{
	Start();
	// Three runs of 9, 3 and 2 hours give 14 hours up out of 220 covered, which is 6.36 %. The
	// average run divides all 14 hours by 3, while the shortest run is 3 hours: the current one of
	// 2 hours is not counted there. The two gaps of 16 and 190 hours add up to 206 hours, 8d
	// 14:00:00, and average 103 hours, 4d 07:00:00.
	const std::vector<std::string> expected = {
		"first record       01.01.2000 08:00:00",
		"time covered               9d 04:00:00",
		"startups                             3",
		"clean shutdowns                      1",
		"crashes                              1",
		"uptime                        14:00:00",
		"downtime                   8d 14:00:00",
		"uptime share                    6.36 %",
		"downtime share                 93.64 %",
		"average run                    4:40:00",
		"longest run                    9:00:00",
		"shortest run                   3:00:00",
		"average downtime           4d 07:00:00",
		"longest downtime           7d 22:00:00",
		"shortest downtime             16:00:00",
		"running since      10.01.2000 10:00:00",
		"current run                    2:00:00",
	};
	EXPECT_EQ(ListLines(app->Slot(8).window), expected);
}

TEST_F(ViewerApp, ClosingWindowsOneByOneQuitsAfterTheLastAndTheNextStartUsesTheirFrames)
{
	Start();
	SlotFrames closedAt = Moved();
	for (int32 k = 0; k < kWindowSlotCount; k++) {
		SCOPED_TRACE(kSlotRows[k].title);
		// Checked before each close, so a quit that comes too early is reported at the window that
		// caused it.
		ASSERT_FALSE(Quitted()) << "quit with windows open";
		BWindow* window = app->Slot(k).window;
		window->MoveTo(closedAt[k].left, closedAt[k].top);
		window->ResizeTo(closedAt[k].Width(), closedAt[k].Height());
		Settle();
		CloseByUser(window);
		Settle();
	}
	EXPECT_TRUE(Quitted());
	// By now the windows are gone; the slots must have kept the frames on their own.
	EXPECT_EQ(SlotFramesNow(), closedAt);
	app.reset();
	EXPECT_EQ(SavedFrames(), closedAt);

	// The first application no longer exists, so these frames can reach the second one through the
	// settings file alone.
	Start();
	for (int32 k = 0; k < kWindowSlotCount; k++)
		EXPECT_EQ(app->Slot(k).window->Frame(), closedAt[k]) << kSlotRows[k].title;
}

TEST_F(ViewerApp, ClosingMessagesWithoutASlotChangeNoSlotButStillEndTheLastWindow)
{
	Start();
	for (int32 kind : {6, 0, 13, -3}) {
		SCOPED_TRACE(kind);
		BMessage message = Closing(kind, BRect(1, 2, 300, 400));
		app->PostMessage(&message);
		Settle();
		for (int32 k = 0; k < kWindowSlotCount; k++) {
			EXPECT_NE(app->Slot(k).window, nullptr);
			EXPECT_EQ(app->Slot(k).frame, kSlotRows[k].defaultFrame);
		}
		EXPECT_FALSE(Quitted());
	}
	// The quit test runs for them too: with one window left, kind 6 quits.
	for (int32 k = 1; k < kWindowSlotCount; k++)
		CloseByUser(app->Slot(k).window);
	Settle();
	ASSERT_FALSE(Quitted());
	BMessage message = Closing(6, BRect(1, 2, 300, 400));
	app->PostMessage(&message);
	Settle();
	EXPECT_TRUE(Quitted());
	EXPECT_EQ(app->Slot(0).frame, kSlotRows[0].defaultFrame);
}

TEST_F(ViewerApp, AClosingMessageWithoutAUsableFrameKeepsTheSlotsFrame)
{
	Start();
	BMessage noFrame(MSG_WINDOW_CLOSED);
	noFrame.AddInt32("kind", 3);
	// Right and bottom lie before left and top, giving a width and height of -50. Kind 4 belongs
	// to slot 1, kind 3 above to slot 0.
	BMessage badFrame = Closing(4, BRect(100, 100, 50, 50));
	// Both pointers are taken now because the slots forget their windows on these messages, and
	// the test still has to close them at the end.
	BWindow* week = app->Slot(0).window;
	BWindow* year = app->Slot(1).window;
	app->PostMessage(&noFrame);
	app->PostMessage(&badFrame);
	Settle();
	EXPECT_EQ(app->Slot(0).window, nullptr);
	EXPECT_EQ(app->Slot(1).window, nullptr);
	EXPECT_EQ(app->Slot(0).frame, kSlotRows[0].defaultFrame);
	EXPECT_EQ(app->Slot(1).frame, kSlotRows[1].defaultFrame);
	// The windows themselves never closed: close them now.
	week->PostMessage(B_QUIT_REQUESTED);
	year->PostMessage(B_QUIT_REQUESTED);
	Settle();
}

TEST_F(ViewerApp, AboutBoxNamesTheProgramAndItsAuthors)
{
	Start();
	bool shown = false;
	AlertDriver driver([&](BAlert* alert) {
		shown = true;
		EXPECT_STREQ(alert->Title(), "Uptraq");
		std::string text = alert->Text();
		EXPECT_EQ(text.rfind("Uptraq 0.64\u00df (", 0), 0u) << text;
		EXPECT_NE(text.find("2026 the Uptraq authors)\n\n"), std::string::npos) << text;
		EXPECT_NE(text.find(
					  "\n\nThis program displays how long your computer is running Linux\n\n"),
			std::string::npos)
			<< text;
		EXPECT_NE(text.find("\n\nLog: " + env.LogPath() + "\n\n"), std::string::npos)
			<< "names the log it shows";
		std::string credit = text.substr(text.rfind("\n\n") + 2);
		EXPECT_EQ(std::count(credit.begin(), credit.end(), '\n'), 1) << "two credit lines";
		EXPECT_NE(credit.back(), '\n');
		EXPECT_NE(credit.find("the Uptraq authors"), std::string::npos);
		EXPECT_EQ(alert->CountButtons(), 1);
		EXPECT_STREQ(alert->ButtonLabel(0), "OK");
		EXPECT_EQ(alert->Type(), B_INFO_ALERT);
		alert->Press(0);
		return false;
	});
	BMenuItem* about = app->Slot(0).window->KeyMenuBar()->FindItem(B_ABOUT_REQUESTED);
	ASSERT_NE(about, nullptr);
	about->Invoke();
	Settle();
	EXPECT_TRUE(shown);
	EXPECT_EQ(BAlert::Current(), nullptr);
	EXPECT_EQ(app->CountWindows(), kWindowSlotCount) << "the About box opens no window";
}

// Given a settings file and a choices file that cannot be written (a
// directory stands at each path), each failure is said on standard error
// when it happens; a quit from the menu then shows one alert naming each
// file and why, and the run's exit status is 1; a quit that a termination
// signal asked for asks nobody.
TEST_F(ViewerApp, WhatCannotBeSavedIsToldAtTheQuitAndInTheExitStatus)
{
	const std::string settings = env.SettingsPath();
	const std::string choices = env.Dir().File("config/Uptraq_choices");
	ASSERT_TRUE(std::filesystem::remove(settings)) << "the fixture's saved frames";
	ASSERT_TRUE(std::filesystem::create_directories(settings));
	ASSERT_TRUE(std::filesystem::create_directories(choices));
	for (bool bySignal : {false, true}) {
		SCOPED_TRACE(bySignal ? "asked by SIGTERM" : "from the menu");
		Start();
		testing::internal::CaptureStderr();
		app->PostMessage(MSG_SLEEP_AS_OFF);
		Settle();
		std::string shown;
		AlertDriver driver([&](BAlert* alert) {
			shown = alert->Text();
			EXPECT_EQ(alert->Type(), B_WARNING_ALERT);
			alert->Press(0);
			return false;
		});
		if (bySignal) {
			BMessage quit(B_QUIT_REQUESTED);
			quit.AddInt32("signal", SIGTERM);
			app->PostMessage(&quit);
		} else {
			app->Slot(0).window->KeyMenuBar()->FindItem(B_QUIT_REQUESTED)->Invoke();
		}
		Settle();
		const std::string said = testing::internal::GetCapturedStderr();
		EXPECT_TRUE(Quitted());
		for (const std::string& path : {settings, choices}) {
			EXPECT_NE(said.find("uptraq: cannot write " + path + ": "), std::string::npos) << said;
			EXPECT_EQ(shown.find("cannot write " + path + ": ") != std::string::npos, !bySignal)
				<< shown;
		}
		EXPECT_EQ(app->Finish(), 1);
		app.reset();
		SetSleepAsOff(false);
	}
}

TEST_F(ViewerApp, AboutBoxHeldOpenDelaysQueuedClosesAndTheNextBoxUntilDismissed)
{
	Start();
	BWindow* logWindow = app->Slot(4).window;
	BRect logFrame = logWindow->Frame();
	int boxes = 0;
	AlertDriver driver([&](BAlert* alert) {
		boxes++;
		if (boxes == 1) {
			// Sent from inside the first box: the close and the request for another box both have
			// to wait in the queue, so the slot and the current alert are unchanged right after.
			CloseByUser(logWindow);
			app->PostMessage(B_ABOUT_REQUESTED);
			EXPECT_EQ(app->Slot(4).window, logWindow) << "forgotten while the box is open";
			EXPECT_EQ(BAlert::Current(), alert) << "a second box while the first is open";
		} else {
			EXPECT_EQ(app->Slot(4).window, nullptr) << "the close waits no longer";
			EXPECT_EQ(app->Slot(4).frame, logFrame);
		}
		alert->Press(0);
		// True after the first box keeps the timer running for the second, false after the second
		// stops it.
		return boxes < 2;
	});
	// Posting just queues the request. Both boxes open, and are pressed away, within the one
	// Settle() that follows.
	app->PostMessage(B_ABOUT_REQUESTED);
	Settle();
	EXPECT_EQ(boxes, 2);
	EXPECT_EQ(app->Slot(4).window, nullptr);
	EXPECT_FALSE(Quitted());
}

TEST_F(ViewerApp, BadSettingsFilesGiveTheBadFramesTheirDefaultsAndTheViewerStillExitsCleanly)
{
	const float nan = std::numeric_limits<float>::quiet_NaN();
	const float inf = std::numeric_limits<float>::infinity();
	struct Case {
		const char* name;
		std::function<std::vector<uint8>()> file;
		std::vector<int32> badSlots;
	};
	auto withFrame = [&](int32 slot, BRect frame) {
		return [=, this] {
			SlotFrames frames = Moved();
			frames[slot] = frame;
			SaveSettings(frames);
			return ReadBytes(env.SettingsPath());
		};
	};
	auto cut = [&](size_t size) {
		return [=, this] {
			SaveSettings(Moved());
			std::vector<uint8> bytes = ReadBytes(env.SettingsPath());
			bytes.resize(size);
			return bytes;
		};
	};
	const Case cases[] = {
		{"empty", cut(0), {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
		{"5 bytes", cut(5), {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
		{"127 bytes", cut(127), {7, 8, 9, 10}},
		// The file of the first eight windows: the later ones take defaults.
		{"128 bytes", cut(128), {8, 9, 10}},
		{"144 bytes", cut(144), {9, 10}},
		// The file of the first ten windows, as written before the crashes
		// per kernel were shown.
		{"160 bytes", cut(160), {10}},
		{"NaN", withFrame(1, BRect(nan, 120, 460, 270)), {1}},
		{"infinite", withFrame(2, BRect(140, 140, inf, 290)), {2}},
		{"minus infinite", withFrame(3, BRect(160, -inf, 840, 310)), {3}},
		{"negative width", withFrame(4, BRect(800, 180, 180, 330)), {4}},
		{"negative height", withFrame(6, BRect(220, 370, 320, 220)), {6}},
		{"no size", withFrame(7, BRect(240, 240, 240, 240)), {7}},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		std::vector<uint8> bytes = c.file();
		WriteBytes(env.SettingsPath(), bytes);
		Start();
		for (int32 k = 0; k < kWindowSlotCount; k++) {
			bool bad = std::find(c.badSlots.begin(), c.badSlots.end(), k) != c.badSlots.end();
			BRect expected = bad ? kSlotRows[k].defaultFrame : Moved()[k];
			EXPECT_EQ(app->Slot(k).frame, expected) << "slot " << k;
			ASSERT_NE(app->Slot(k).window, nullptr);
			EXPECT_EQ(app->Slot(k).window->Frame(), expected) << "slot " << k;
		}
		app->PostMessage(B_QUIT_REQUESTED);
		Settle();
		EXPECT_TRUE(Quitted());
		app.reset();
		std::vector<uint8> saved = ReadBytes(env.SettingsPath());
		EXPECT_EQ(saved.size(), kSettingsFileSize);
		SlotFrames frames = SavedFrames();
		for (int32 k = 0; k < kWindowSlotCount; k++)
			EXPECT_TRUE(IsUsableFrame(frames[k])) << "slot " << k;
	}
}

// A viewer of a log other than the system's names it in every title, so
// that its windows differ from the system viewer's.
TEST_F(ViewerApp, AViewerOfAnotherLogNamesItInEveryTitle)
{
	const std::string copy = env.Dir().File("copy.log");
	WriteBytes(copy, ReadBytes(env.LogPath()));
	app = std::make_unique<KobboApp>(copy.c_str());
	Settle();
	for (int32 k = 0; k < kWindowSlotCount; k++) {
		ASSERT_NE(app->Slot(k).window, nullptr);
		EXPECT_EQ(std::string(app->Slot(k).window->Title()),
			std::string(kSlotRows[k].title) + " \u2014 " + copy);
	}
}

// Given no settings file, the first start arranges the windows as "Arrange
// windows" does: over the screen's available area, none overlapping another
// (decoration included), in slot order row by row; the file waits for Quit.
TEST_F(ViewerApp, TheFirstStartArrangesTheWindowsOverTheScreen)
{
	for (const bool withDirectory : {true, false}) {
		SCOPED_TRACE(withDirectory ? "no settings file" : "no settings directory");
		std::string config = env.Dir().File("config/not-yet");
		if (withDirectory)
			ASSERT_EQ(unlink(env.SettingsPath().c_str()), 0);
		else
			setenv("XDG_CONFIG_HOME", config.c_str(), 1);
		Start();
		const SlotFrames frames = SlotFramesNow();
		const std::vector<BRect> areas = kit::available_screen_frames();
		ASSERT_FALSE(areas.empty());
		const kit::window_decoration d = kit::kAssumedDecoration;
		auto outer = [&d](BRect frame) {
			return BRect(frame.left - d.left, frame.top - d.top, frame.right + d.right,
				frame.bottom + d.bottom);
		};
		for (int32 k = 0; k < kWindowSlotCount; k++) {
			SCOPED_TRACE(kSlotRows[k].title);
			EXPECT_EQ(app->Slot(k).window->Frame(), frames[k]);
			EXPECT_NE(frames[k], kSlotRows[k].defaultFrame);
			const BRect whole = outer(frames[k]);
			EXPECT_TRUE(whole.left >= areas[0].left && whole.top >= areas[0].top
				&& whole.right <= areas[0].right && whole.bottom <= areas[0].bottom);
			for (int32 other = k + 1; other < kWindowSlotCount; other++)
				EXPECT_FALSE(whole.Intersects(outer(frames[other]))) << kSlotRows[other].title;
			if (k > 0) {
				EXPECT_TRUE(
					frames[k].top > frames[k - 1].top || frames[k].left > frames[k - 1].left)
					<< "row by row";
			}
		}
		Stop();
		const std::string saved = withDirectory ? env.SettingsPath() : config + "/Uptraq_settings";
		const std::vector<uint8> bytes = ReadBytes(saved);
		ASSERT_EQ(bytes.size(), kSettingsFileSize);
		for (int32 k = 0; k < kWindowSlotCount; k++)
			EXPECT_EQ(DecodeFrame(bytes.data() + k * kFrameRecordSize), frames[k]);
		setenv("XDG_CONFIG_HOME", env.Dir().File("config").c_str(), 1);
	}
}

} // namespace

namespace {

// Takes the first line that starts with the label and a space, so "uptime" finds its own line
// because that comes before "uptime share". The result is what follows the last space: "3" for
// startups, but "04:00:00" for a value of 9d 04:00:00, so it suits values of one word. An unknown
// label gives an empty string.
std::string SummaryValue(const BWindow* window, const std::string& label)
{
	for (const std::string& line : ShownLines(window)) {
		if (line.rfind(label + " ", 0) == 0)
			return line.substr(line.find_last_of(' ') + 1);
	}
	return "";
}

const BWindow* WindowOfKind(const KobboApp& app, int32 kind)
{
	// Null while the slot is closed. A pointer kept from here goes stale when its window closes,
	// so ask again after a reopen.
	return app.Slot(SlotOfKind(kind)).window;
}

// Settles, after handing the application what its loop would: the node
// monitor's news of the log and the reload's descriptor, both among the
// loop's sources. Waits up to 10 ms for them.
void SettleWithLoopSources(KobboApp* app)
{
	kit::AppLoop& loop = kit::ApplicationAccess::Loop(app);
	pollfd source = {loop.SourcesFd(), POLLIN, 0};
	if (poll(&source, 1, 10) > 0 && (source.revents & POLLIN) != 0)
		loop.HandleSources();
	// As the loop does: the watched descriptor is watched again once its
	// message was handled.
	loop.HandleQueue();
	kit::testing::ProcessPendingEvents();
}

// The 2 s the user waits at most for an added record, stretched by how
// loaded the machine is: the suite runs many tests at once.
std::chrono::milliseconds ShowDeadline()
{
	double load = 0;
	const long cores = sysconf(_SC_NPROCESSORS_ONLN);
	// Without a load figure or a core count there is nothing to stretch by, and the plain 2
	// seconds hold.
	if (getloadavg(&load, 1) != 1 || cores <= 0)
		return std::chrono::seconds(2);
	// A load of 16 on 8 cores gives a factor of 2 and so 4 seconds; a load of 4 gives 0.5, which
	// is raised to 1 so that the deadline does not drop below 2 seconds.
	const double factor = std::max(1.0, load / static_cast<double>(cores));
	return std::chrono::milliseconds(static_cast<int64>(2000 * factor));
}

} // namespace

// Given the viewer running, a day later the running run ends and the next
// one starts: the list, the summary and the day timeline show it, with a
// column more, each window where it stood and the timeline scrolled as it was.
TEST_F(ViewerApp, ARecordAddedToTheLogShowsInEveryWindowWhereItStood)
{
	Start();
	auto* days = dynamic_cast<BalkenWin*>(app->Slot(SlotOfKind(KIND_ENDLESS_DAY)).window);
	ASSERT_NE(days, nullptr);
	ASSERT_EQ(days->Balkenanzahl(), 10);
	BScrollBar* bar = days->ChartView()->ScrollBar(B_HORIZONTAL);
	ASSERT_NE(bar, nullptr);
	bar->SetValue(40);
	const SlotFrames frames = SlotFramesNow();
	std::vector<BRect> shownFrames;
	for (int32 k = 0; k < kWindowSlotCount; k++)
		shownFrames.push_back(app->Slot(k).window->Frame());
	EXPECT_EQ(SummaryValue(WindowOfKind(*app, KIND_AVERAGE_UPTIME), "startups"), "3");

	test_clock::SetPresent(kPresent + 86400);
	const std::vector<uint8> added = LogBytes({{947502000, LOG_SHUTDOWN}, // 10.01. 11:00
		{947584800, LOG_START}});                                         // 11.01. 10:00
	std::vector<uint8> log = ReadBytes(env.LogPath());
	log.insert(log.end(), added.begin(), added.end());
	WriteBytes(env.LogPath(), log);

	const BWindow* list = WindowOfKind(*app, KIND_LOGFILE);
	const auto written = std::chrono::steady_clock::now();
	ASSERT_TRUE(WaitFor(
		[&] {
			SettleWithLoopSources(app.get());
			return ShownLines(list).size() == 4;
		},
		std::chrono::seconds(60)));
	const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
		std::chrono::steady_clock::now() - written);
	const std::chrono::milliseconds deadline = ShowDeadline();
	RecordProperty("shown_after_ms", static_cast<int>(took.count()));
	std::printf("added record shown after %lld ms (deadline %lld ms)\n",
		static_cast<long long>(took.count()), static_cast<long long>(deadline.count()));
	EXPECT_LE(took, deadline);
	EXPECT_EQ(ShownLines(list),
		(std::vector<std::string>{
			"01.01.2000 08:00:00 - 01.01.2000 17:00:00 - 9:00:00",
			"02.01.2000 09:00:00 - 02.01.2000 12:00:00 - 3:00:00",
			"10.01.2000 10:00:00 - 10.01.2000 11:00:00 - 1:00:00",
			"11.01.2000 10:00:00 - --.--.---- --:--:-- - 2:00:00",
		}));
	EXPECT_EQ(SummaryValue(WindowOfKind(*app, KIND_AVERAGE_UPTIME), "startups"), "4");
	EXPECT_EQ(SummaryValue(WindowOfKind(*app, KIND_AVERAGE_UPTIME), "current run"), "2:00:00");
	ASSERT_EQ(days->Balkenanzahl(), 11);
	EXPECT_STREQ(days->ChartView()->Label(10)->Text(), "2:00");
	EXPECT_STREQ(days->ChartView()->Label(9)->Text(), "1:00");
	EXPECT_EQ(days->ChartView()->ScrollBar(B_HORIZONTAL)->Value(), 40);
	for (int32 k = 0; k < kWindowSlotCount; k++)
		EXPECT_EQ(app->Slot(k).window->Frame(), shownFrames[static_cast<size_t>(k)]) << k;
	EXPECT_EQ(SlotFramesNow(), frames);
}

// The summary computed at the start does not wait for the boot facts: read
// after it (a sidecar of several MiB, most of it boots the log does not
// hold), they come to the summary all the same, and every window then
// offers to count sleep as off.
TEST_F(ViewerApp, TheSummaryShowsTheBootFactsReadAfterIt)
{
	std::string facts;
	for (int64 boot = 100; facts.size() < (size_t{6} << 20); boot += 10)
		facts += boot_facts_line(boot, "00000000-0000-0000-0000-000000000000", "6.1.0-18-amd64");
	// The running boot (10.01. 10:00) slept from 10:30 to 11:00.
	facts += "{\"boot\":947498400,\"asleep\":947500200,\"awake\":947502000}\n";
	WriteBytes(env.Dir().File("Uptraq.facts"), std::vector<uint8>(facts.begin(), facts.end()));
	Start();
	const BWindow* summary = WindowOfKind(*app, KIND_AVERAGE_UPTIME);
	ASSERT_NE(summary, nullptr);
	EXPECT_TRUE(WaitFor(
		[&] {
			SettleWithLoopSources(app.get());
			summary = WindowOfKind(*app, KIND_AVERAGE_UPTIME);
			return SummaryValue(summary, "time asleep") == "0:30:00";
		},
		std::chrono::seconds(60)))
		<< SummaryValue(summary, "time asleep");
	EXPECT_EQ(SummaryValue(summary, "startups"), "3");
	for (int32 k = 0; k < kWindowSlotCount; k++) {
		const BMenuItem* item = app->Slot(k).window->KeyMenuBar()->FindItem(MSG_SLEEP_AS_OFF);
		ASSERT_NE(item, nullptr) << k;
		EXPECT_TRUE(item->IsEnabled()) << k;
		EXPECT_STREQ(item->ToolTip(), "") << k;
	}
}

// A timeline opens at its newest column, at the right edge, and a reload
// that adds a column keeps the newest there while the user has not scrolled
// away (the test above scrolls away).
TEST_F(ViewerApp, ATimelineShowsItsNewestColumnAtStartAndAfterAReload)
{
	Start();
	auto* days = dynamic_cast<BalkenWin*>(app->Slot(SlotOfKind(KIND_ENDLESS_DAY)).window);
	ASSERT_NE(days, nullptr);
	BScrollBar* bar = days->ChartView()->ScrollBar(B_HORIZONTAL);
	ASSERT_NE(bar, nullptr);
	float min = 0;
	float before = 0;
	bar->GetRange(&min, &before);
	ASSERT_GT(before, 0) << "ten days in a narrow window scroll";
	EXPECT_EQ(bar->Value(), before);
	EXPECT_EQ(days->ChartView()->Bounds().left, before);

	test_clock::SetPresent(kPresent + 86400);
	std::vector<uint8> log = ReadBytes(env.LogPath());
	const std::vector<uint8> added = LogBytes({{947502000, LOG_SHUTDOWN}, {947584800, LOG_START}});
	log.insert(log.end(), added.begin(), added.end());
	WriteBytes(env.LogPath(), log);
	ASSERT_TRUE(WaitFor(
		[&] {
			SettleWithLoopSources(app.get());
			return days->Balkenanzahl() == 11;
		},
		std::chrono::seconds(60)));
	bar = days->ChartView()->ScrollBar(B_HORIZONTAL);
	float after = 0;
	bar->GetRange(&min, &after);
	EXPECT_GT(after, before);
	EXPECT_EQ(bar->Value(), after);
	EXPECT_EQ(days->ChartView()->Bounds().left, after);
}

// The heartbeat only touches the log: nothing is read again, and the
// running run's length moves on with the present all the same.
TEST_F(ViewerApp, TheRunningRunMovesOnWithoutAReload)
{
	Start();
	const BWindow* summary = WindowOfKind(*app, KIND_AVERAGE_UPTIME);
	const BWindow* list = WindowOfKind(*app, KIND_LOGFILE);
	// The address of the loaded log tells whether it was replaced; it is compared again at the
	// end.
	const myLogfile* loaded = app->Log();
	EXPECT_EQ(SummaryValue(summary, "current run"), "2:00:00");

	test_clock::SetPresent(kPresent + 60);
	const std::string touch = "touch " + env.LogPath();
	ASSERT_EQ(std::system(touch.c_str()), 0);
	// Called directly, so the test need not wait for the application's own timer; the 60 seconds
	// added above make 2:01:00.
	app->Pulse();
	Settle();
	EXPECT_EQ(SummaryValue(summary, "current run"), "2:01:00");
	EXPECT_EQ(ShownLines(list).back(), "10.01.2000 10:00:00 - --.--.---- --:--:-- - 2:01:00");
	EXPECT_EQ(app->Log(), loaded) << "a touch is no reason to read the log again";
}

// "Default places" puts every window back in the cascade of default frames, a
// closed one too when it opens again; like "Arrange windows" it leaves the
// settings file to Quit.
TEST_F(ViewerApp, DefaultPlacesReturnsEveryWindowToTheCascade)
{
	Start();
	app->PostMessage(MSG_ARRANGE_WINDOWS);
	Settle();
	app->Slot(2).window->MoveTo(500, 500);
	CloseByUser(app->Slot(5).window);
	Settle();
	ASSERT_EQ(app->Slot(5).window, nullptr);
	EXPECT_NE(app->Slot(0).window->Frame(), kSlotRows[0].defaultFrame) << "arranged";

	app->PostMessage(MSG_DEFAULT_PLACES);
	Settle();
	app->PostMessage(kSlotTable[5].openMessage);
	Settle();
	for (int32 k = 0; k < kWindowSlotCount; k++) {
		SCOPED_TRACE(kSlotRows[k].title);
		ASSERT_NE(app->Slot(k).window, nullptr);
		EXPECT_EQ(app->Slot(k).window->Frame(), kSlotRows[k].defaultFrame);
	}
	EXPECT_EQ(SavedFrames(), DocumentedDefaults()) << "the settings wait for Quit";
}
