// The log list window: one line per entry in a fixed-width font, a list that
// follows the window, and the closing message.
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include <map>
#include "Application.h"
#include "ChartModel.h"
#include "EventQueue.h"
#include "FixedTime.h"
#include "KitTesting.h"
#include "KobboDefs.h"
#include "ListView.h"
#include "LogWin.h"
#include "MenuBar.h"
#include "ScrollBar.h"
#include "ScrollView.h"
#include "TempDir.h"
#include "WindowImage.h"
#include "myLogfile.h"

namespace {

// Keeps what is posted to it.
class RecordingApp : public BApplication {
public:
	RecordingApp() : BApplication("application/x-vnd.qz-uptraq") {}
	// Stores a copy, so the tests can look at a message after its dispatch has ended.
	void MessageReceived(BMessage* message) override { received.push_back(*message); }
	std::vector<BMessage> received;
};

class LogWindow : public testing::Test {
protected:
	// Runs after a failed assertion too, so a present fixed by one test does not carry over to the
	// next.
	void TearDown() override { test_clock::Release(); }

	// Builds the window on a log of records.
	LogWin* Open(const std::vector<RecordSpec>& records, BRect frame = BRect(180, 180, 800, 330))
	{
		return OpenBytes(LogBytes(records), frame);
	}
	// The same on the log's bytes.
	LogWin* OpenBytes(const std::vector<uint8>& bytes, BRect frame = BRect(180, 180, 800, 330))
	{
		WriteBytes(env.LogPath(), bytes);
		log = std::make_unique<myLogfile>();
		log->LoadToRam();
		return new LogWin(frame, log.get());
	}

	// Null if the window has no view of this name or it is of another class.
	static BListView* List(BWindow* window)
	{
		return dynamic_cast<BListView*>(window->FindView("view"));
	}
	static BScrollView* Scroller(BWindow* window)
	{
		return dynamic_cast<BScrollView*>(window->FindView("scr"));
	}
	// The text of the lines from top to bottom. A missing list gives an empty result, the same as
	// a list without lines.
	static std::vector<std::string> Lines(BWindow* window)
	{
		std::vector<std::string> lines;
		BListView* list = List(window);
		for (int32 i = 0; list != nullptr && i < list->CountItems(); i++)
			lines.push_back(list->ItemAt(i)->DisplayText());
		return lines;
	}

	static void Dismiss(BWindow* window)
	{
		window->Quit();
		// Delivers what closing has left in the queue while the application and the log are still
		// there to receive it.
		kit::EventQueue::Default().DispatchPending();
	}

	// Down the list's middle of a shown window: the rows (window y) on which
	// each tooltip shows, and the tooltips in their order.
	static std::map<std::string, std::vector<int32>> TipRows(BWindow* window,
		std::vector<std::string>* tips)
	{
		const BRect list = Scroller(window)->Frame();
		std::map<std::string, std::vector<int32>> rows;
		for (int32 y = static_cast<int32>(list.top); y < static_cast<int32>(list.bottom); y++) {
			const std::string tip = kit::testing::ToolTipAt(window, BPoint(list.Width() / 2, y));
			if (tip.empty())
				continue;
			if (tips->empty() || tips->back() != tip)
				tips->push_back(tip);
			rows[tip].push_back(y);
		}
		return rows;
	}

	// How many pixels of the rows are red, as a crashed line's text.
	static int32 Reddish(const kit::WindowImage& image, const std::vector<int32>& ys)
	{
		int32 count = 0;
		for (int32 y : ys) {
			for (int32 x = 0; x < image.Width(); x++) {
				const rgb_color c = image.PixelAt(x, y);
				count += c.red > 120 && c.green < 80 && c.blue < 80;
			}
		}
		return count;
	}

	// Members are destroyed in reverse order: the log and the application go before the
	// environment they were made in.
	IsolatedEnvironment env;
	RecordingApp app;
	std::unique_ptr<myLogfile> log;
};

TEST_F(LogWindow, ShowsOneLinePerEntryOldestFirstTheRunningOneUpToNow)
{
	test_clock::SetPresent(947505600); // 2000-01-10 12:00:00
	LogWin* window = Open({{946713600, LOG_START}, {946746000, LOG_SHUTDOWN},
		{946803600, LOG_START}, {946814400, LOG_CRASH}, {947498400, LOG_START}});
	EXPECT_STREQ(window->Title(), "Logfile");
	EXPECT_EQ(Lines(window),
		(std::vector<std::string>{
			"01.01.2000 08:00:00 - 01.01.2000 17:00:00 - 9:00:00",
			"02.01.2000 09:00:00 - 02.01.2000 12:00:00 - 3:00:00",
			"10.01.2000 10:00:00 - --.--.---- --:--:-- - 2:00:00",
		}));
	EXPECT_TRUE(window->IsHidden()) << "the application shows it";
	Dismiss(window);
}

TEST_F(LogWindow, EmptyLogGivesAnEmptyListInAWorkingWindow)
{
	LogWin* window = Open({});
	ASSERT_NE(List(window), nullptr);
	EXPECT_EQ(List(window)->CountItems(), 0);
	window->Show();
	EXPECT_FALSE(window->IsHidden());
	EXPECT_TRUE(window->QuitRequested());
	Dismiss(window);
}

TEST_F(LogWindow, ListsInAFixedFontWithSeveralLinesSelectableUnderTheMenuBar)
{
	LogWin* window = Open({{946713600, LOG_START}, {946746000, LOG_SHUTDOWN}});
	// Fatal, since the children at 0 and 1 are used below.
	ASSERT_GE(window->CountChildren(), 2);
	auto* menuBar = dynamic_cast<BMenuBar*>(window->ChildAt(0));
	ASSERT_NE(menuBar, nullptr) << "the menu bar comes first";
	EXPECT_EQ(window->KeyMenuBar(), menuBar);
	BScrollView* scroller = Scroller(window);
	BListView* list = List(window);
	ASSERT_NE(scroller, nullptr);
	ASSERT_NE(list, nullptr);
	EXPECT_EQ(window->ChildAt(1), scroller) << "the scroll view sits in the window itself";
	EXPECT_EQ(scroller->Target(), list);
	EXPECT_EQ(list->Parent(), scroller);
	EXPECT_NE(scroller->ScrollBar(B_VERTICAL), nullptr);
	EXPECT_EQ(scroller->ScrollBar(B_HORIZONTAL), nullptr);
	EXPECT_EQ(scroller->Border(), B_FANCY_BORDER);
	EXPECT_EQ(scroller->ResizingMode(), B_FOLLOW_ALL_SIDES);
	EXPECT_EQ(list->ResizingMode(), B_FOLLOW_ALL_SIDES);
	EXPECT_EQ(list->ListType(), B_MULTIPLE_SELECTION_LIST);
	EXPECT_EQ(list->Flags(), static_cast<uint32>(0x26000000));

	// The font is set on the scroll view and must also hold for the list inside it, so both are
	// asked.
	BFont font;
	scroller->GetFont(&font);
	EXPECT_TRUE(font.IsFixed());
	list->GetFont(&font);
	EXPECT_TRUE(font.IsFixed()) << "the scroll view's font reaches the lines";

	// In the window's coordinates: just below the menu bar, across the
	// window but for the vertical scroll bar, down to the bottom.
	BRect inWindow = list->Frame().OffsetBy(scroller->Frame().left, scroller->Frame().top);
	// The list's frame is relative to the scroll view, so it was shifted by the scroll view's
	// corner before being compared with the menu bar's.
	EXPECT_EQ(inWindow.top, menuBar->Frame().bottom + 1);
	EXPECT_EQ(inWindow.left, 0);
	// The default frame runs from 180 to 800 across and 180 to 330 down, so the window's right
	// edge is 620 and its bottom 150 in its own coordinates.
	EXPECT_EQ(inWindow.right, 620 - B_V_SCROLL_BAR_WIDTH);
	EXPECT_EQ(inWindow.bottom, 150);
	Dismiss(window);
}

TEST_F(LogWindow, ListFollowsEverySideOfTheWindowAndTheMenuBarItsWidth)
{
	LogWin* window = Open({{946713600, LOG_START}, {946746000, LOG_SHUTDOWN}});
	window->Show();
	BRect scroller = Scroller(window)->Frame();
	BRect menu = window->KeyMenuBar()->Frame();
	window->ResizeTo(620 + 100, 150 + 60);
	EXPECT_EQ(Scroller(window)->Frame(),
		BRect(scroller.left, scroller.top, scroller.right + 100, scroller.bottom + 60));
	EXPECT_EQ(window->KeyMenuBar()->Frame(),
		BRect(menu.left, menu.top, menu.right + 100, menu.bottom));
	Dismiss(window);
}

TEST_F(LogWindow, ClosingReportsKindFiveAndTheFrameOfThatMoment)
{
	LogWin* window = Open({}, BRect(120, 130, 317, 280));
	window->Show();
	// Moves the window away from the frame it was built with, so that reporting the old frame
	// would be noticed. The size stays 197 by 150: 140 + 197 = 337 and 150 + 150 = 300.
	window->MoveTo(140, 150);
	ASSERT_EQ(window->Frame(), BRect(140, 150, 337, 300));
	EXPECT_TRUE(window->QuitRequested());
	// QuitRequested() has only queued the message; it reaches the application when the queue is
	// dispatched below.
	EXPECT_TRUE(app.received.empty()) << "posted, not handled on the spot";
	Dismiss(window);
	// A further round, for anything that handling the first messages may itself have queued.
	kit::EventQueue::Default().DispatchPending();
	ASSERT_EQ(app.received.size(), 1u);
	const BMessage& closing = app.received[0];
	EXPECT_EQ(closing.what, static_cast<uint32>('wcls'));
	EXPECT_EQ(closing.FindInt32("kind"), 5);
	EXPECT_EQ(closing.FindRect("pos"), BRect(140, 150, 337, 300));
}

// Given a clean run, a crashed one and the running one, each line's text is
// as before, its tooltip says how the run ended, and the crashed line is
// drawn in a colour of its own.
TEST_F(LogWindow, ACrashedLineStandsOutInColourAndSaysHowItsRunEnded)
{
	test_clock::SetPresent(947505600); // 2000-01-10 12:00:00
	LogWin* window = Open({{946713600, LOG_START}, {946746000, LOG_SHUTDOWN},
		{946803600, LOG_START}, {946814400, LOG_CRASH}, {947498400, LOG_START}});
	EXPECT_EQ(Lines(window)[1], "02.01.2000 09:00:00 - 02.01.2000 12:00:00 - 3:00:00");
	window->Show();
	kit::testing::ProcessPendingEvents();

	std::vector<std::string> tips;
	std::map<std::string, std::vector<int32>> rows = TipRows(window, &tips);
	const std::string clean = "shut down at 17:00:00";
	const std::string crash = "ended in a crash; last sign of life 12:00:00";
	EXPECT_EQ(tips, (std::vector<std::string>{clean, crash, "running"}));

	// The pixels of each row's text: the crashed one's are red, the clean
	// one's are not.
	kit::WindowImage image(window);
	auto inked = [&](const std::vector<int32>& ys) {
		int32 count = 0;
		for (int32 y : ys) {
			for (int32 x = 0; x < image.Width(); x++) {
				const rgb_color c = image.PixelAt(x, y);
				count += c.red < 128 && c.green < 128 && c.blue < 128;
			}
		}
		return count;
	};
	ASSERT_FALSE(rows[clean].empty());
	ASSERT_FALSE(rows[crash].empty());
	EXPECT_GT(inked(rows[clean]), 50) << "the clean line is drawn";
	EXPECT_EQ(Reddish(image, rows[clean]), 0);
	EXPECT_GT(Reddish(image, rows[crash]), 50);
	Dismiss(window);
}

// The log read again: the window lists the new log's lines, scrolled where
// it stood, its frame unchanged.
TEST_F(LogWindow, ALogReadAgainKeepsTheListWhereItWasScrolled)
{
	test_clock::SetPresent(947505600); // 2000-01-10 12:00:00
	std::vector<RecordSpec> records;
	for (int32 n = 0; n < 100; n++) {
		records.push_back({946713600 + n * 3000, LOG_START});
		records.push_back({946713600 + n * 3000 + 1000, n % 10 == 3 ? LOG_CRASH : LOG_SHUTDOWN});
	}
	LogWin* window = Open(records);
	window->Show();
	kit::testing::ProcessPendingEvents();
	BScrollBar* bar = Scroller(window)->ScrollBar(B_VERTICAL);
	ASSERT_NE(bar, nullptr);
	bar->SetValue(200);
	ASSERT_EQ(List(window)->Bounds().top, 200);
	const BRect frame = window->Frame();

	records.push_back({946713600 + 100 * 3000, LOG_START});
	WriteBytes(env.LogPath(), LogBytes(records));
	myLogfile reloaded;
	reloaded.LoadToRam();
	window->ShowLog(&reloaded, SlotContent());
	kit::testing::ProcessPendingEvents();
	log.reset(); // the window reads only the new log now

	ASSERT_EQ(List(window)->CountItems(), 101);
	EXPECT_EQ(Lines(window).back(), "04.01.2000 19:20:00 - --.--.---- --:--:-- - 136:40:00");
	EXPECT_EQ(List(window)->Bounds().top, 200);
	EXPECT_EQ(window->Frame(), frame);
	Dismiss(window);
}

} // namespace

// An entry the repair of a misaligned log made (its start inserted before a
// stray shutdown, marked 'R') says so; its neighbours keep their lines.
TEST_F(LogWindow, ADamagedEntrySaysSoAfterItsLine)
{
	test_clock::SetPresent(947505600); // 2000-01-10 12:00:00
	std::vector<uint8> bytes
		= LogBytes({{946713600, LOG_START}, {946746000, LOG_SHUTDOWN}, {946746000, LOG_START},
			{946749600, LOG_SHUTDOWN}, {946803600, LOG_START}, {946814400, LOG_CRASH}});
	bytes[2 * 8 + 5] = 'R';
	LogWin* window = OpenBytes(bytes);
	EXPECT_EQ(Lines(window),
		(std::vector<std::string>{
			"01.01.2000 08:00:00 - 01.01.2000 17:00:00 - 9:00:00",
			"01.01.2000 17:00:00 - 01.01.2000 18:00:00 - 1:00:00 (damaged)",
			"02.01.2000 09:00:00 - 02.01.2000 12:00:00 - 3:00:00",
		}));
	Dismiss(window);
}

// Given a crash the repair's mark made damaged and a crash stamped after the
// present: each line says its kind, its tooltip why it counts nowhere, and
// neither is drawn red as a crash.
TEST_F(LogWindow, AnEntryThatCountsNowhereSaysWhyAndIsNoCrashLine)
{
	test_clock::SetPresent(947505600); // 2000-01-10 12:00:00
	std::vector<uint8> bytes
		= LogBytes({{946713600, LOG_START}, {946746000, LOG_CRASH}, {946803600, LOG_START},
			{946814400, LOG_CRASH}, {948000000, LOG_START}, {948003600, LOG_CRASH}});
	bytes[1 * 8 + 5] = 'R';
	LogWin* window = OpenBytes(bytes);
	EXPECT_EQ(Lines(window),
		(std::vector<std::string>{
			"01.01.2000 08:00:00 - 01.01.2000 17:00:00 - 9:00:00 (damaged)",
			"02.01.2000 09:00:00 - 02.01.2000 12:00:00 - 3:00:00",
			"16.01.2000 05:20:00 - 16.01.2000 06:20:00 - 1:00:00 (future)",
		}));
	window->Show();
	kit::testing::ProcessPendingEvents();
	std::vector<std::string> tips;
	std::map<std::string, std::vector<int32>> rows = TipRows(window, &tips);
	const std::string damaged = "damaged: its times say nothing sure, and it counts in no figure";
	const std::string crash = "ended in a crash; last sign of life 12:00:00";
	const std::string future
		= "stamped after the present (a clock set wrong): it counts in no figure";
	EXPECT_EQ(tips, (std::vector<std::string>{damaged, crash, future}));
	kit::WindowImage image(window);
	EXPECT_EQ(Reddish(image, rows[damaged]), 0);
	EXPECT_EQ(Reddish(image, rows[future]), 0);
	EXPECT_GT(Reddish(image, rows[crash]), 50);
	Dismiss(window);
}
