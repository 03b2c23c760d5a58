// Windows: closing by the user, quitting with the count kept, activation.
#include <QWidget>

#include "AppDefs.h"
#include "EventQueue.h"
#include "KitFixture.h"

namespace {

// Drives kit windows through closing, quitting, activation, titles and drawing. A close request is
// answered inside the call that makes it, while posted messages and the window's deletion wait for
// Settle(), so most checks come in pairs before and after it. A window pointer may be used only
// until the Settle() that deletes the window.
constexpr uint32 kClosing = 'wcls';

using Windows = KitTest;

// Reports its closing to the application, as the viewer's windows do.
class ReportingWindow : public SpyWindow {
public:
	ReportingWindow()
	{
		// Runs inside the close request, so kClosing is queued while the window still exists, and
		// its handler finds the sender among the counted windows.
		onQuitRequested = [] { be_app->PostMessage(kClosing); };
	}
};

TEST_F(Windows, ClosingWindowStillCountsWhileItsMessageIsHandled)
{
	auto* window = new ReportingWindow();
	window->Show();
	std::vector<int32> counts;
	app->onMessage = [&](BMessage*) { counts.push_back(app->CountWindows()); };
	kit::testing::CloseByUser(window);
	EXPECT_EQ(window->quitRequests, 1) << "asked at once, not through the queue";
	EXPECT_TRUE(window->IsHidden()) << "hidden at once";
	EXPECT_EQ(app->CountWindows(), 1);
	Settle();
	// The comparison with {1} checks two things: exactly one message arrived, and one window was
	// counted during it.
	EXPECT_EQ(counts, std::vector<int32>{1});
	EXPECT_EQ(app->CountWindows(), 0) << "deleted after its message";
}

TEST_F(Windows, UserCloseWorksWhileTheQueueIsHeld)
{
	auto* window = new ReportingWindow();
	window->Show();
	// With the queue held, a close that went through it could not raise quitRequests before the
	// release below.
	kit::EventQueue::Default().Hold();
	kit::testing::CloseByUser(window);
	EXPECT_EQ(window->quitRequests, 1);
	EXPECT_TRUE(window->IsQuitting());
	Settle();
	EXPECT_TRUE(app->received.empty()) << "the message waits for the hold";
	EXPECT_EQ(app->CountWindows(), 1);
	kit::EventQueue::Default().Release();
	Settle();
	EXPECT_EQ(app->Codes(), std::vector<uint32>{kClosing});
	EXPECT_EQ(app->CountWindows(), 0);
}

TEST_F(Windows, RefusingWindowStaysOpen)
{
	auto* window = new SpyWindow();
	// A refusal must leave no trace but the counted request: neither hidden nor quitting, even
	// after the queue has run.
	window->agree = false;
	window->Show();
	kit::testing::CloseByUser(window);
	Settle();
	EXPECT_EQ(window->quitRequests, 1);
	EXPECT_FALSE(window->IsHidden());
	EXPECT_FALSE(window->IsQuitting());
	EXPECT_EQ(app->CountWindows(), 1);
}

TEST_F(Windows, ControlWClosesTheWindow)
{
	auto* window = new SpyWindow();
	window->Show();
	kit::testing::MakeActive(window);
	kit::testing::TypeKeys(window, "Ctrl+W");
	EXPECT_EQ(window->quitRequests, 1);
	Settle();
	EXPECT_EQ(app->CountWindows(), 0);
}

TEST_F(Windows, ClosingTwiceAsksOnce)
{
	auto* window = new ReportingWindow();
	window->Show();
	kit::testing::CloseByUser(window);
	// Must come before Settle(), while the closing window still exists.
	kit::testing::CloseByUser(window);
	EXPECT_EQ(window->quitRequests, 1);
	Settle();
	EXPECT_EQ(app->Codes(), std::vector<uint32>{kClosing});
}

TEST_F(Windows, ActivatingAWindowThatIsGoingAwayIsHarmless)
{
	auto* window = new SpyWindow();
	window->Show();
	// Queued ahead of Quit(), so this activation is still pending when the window starts to go;
	// the direct Activate() below covers the other way in.
	window->PostMessage(B_WINDOW_ACTIVATED);
	window->Quit();
	window->Activate(true);
	EXPECT_TRUE(window->IsHidden()) << "activation does not bring it back";
	Settle();
	EXPECT_EQ(app->CountWindows(), 0);
}

TEST_F(Windows, WindowActivatedMessageBringsTheWindowToTheFront)
{
	auto* first = new SpyWindow(BRect(10, 10, 109, 109), "first");
	auto* second = new SpyWindow(BRect(50, 50, 149, 149), "second");
	first->Show();
	second->Show();
	// Gives a known start: the second window was shown last, so without this it might be active
	// before its message is handled.
	kit::testing::MakeActive(first);
	ASSERT_TRUE(first->IsActive());
	second->PostMessage(B_WINDOW_ACTIVATED);
	Settle();
	EXPECT_TRUE(second->IsActive());
	EXPECT_FALSE(first->IsActive());
}

TEST_F(Windows, QuitRequestOfTheApplicationAsksAndEndsEveryWindow)
{
	int asked = 0;
	for (int i = 0; i < 2; i++) {
		auto* window = new ReportingWindow();
		// Replaces the hook set by the constructor, so it has to post kClosing itself.
		window->onQuitRequested = [&] {
			asked++;
			be_app->PostMessage(kClosing);
		};
		window->Show();
	}
	app->PostMessage(B_QUIT_REQUESTED);
	Settle();
	EXPECT_EQ(asked, 2);
	EXPECT_EQ(app->CountWindows(), 0);
	EXPECT_TRUE(app->received.empty()) << "the closing messages were dropped with the loop";
}

TEST_F(Windows, TitleAndDirectChildren)
{
	char title[] = "first title";
	auto* window = new SpyWindow(BRect(0, 0, 99, 99), title);
	title[0] = 'X';
	EXPECT_STREQ(window->Title(), "first title") << "the window keeps its own copy";
	EXPECT_STREQ(window->Name(), "first title");
	window->SetTitle("second");
	EXPECT_STREQ(window->Title(), "second");
	// Reads the title from the Qt widget, so a SetTitle() that changed only the kit's copy would
	// fail here.
	EXPECT_STREQ(kit::testing::HostWindow(window)->windowTitle().toUtf8().constData(), "second");
}

} // namespace

// Counts its drawings.
class CountingView : public BView {
public:
	// B_WILL_DRAW is needed for Draw() to be called at all.
	CountingView() : BView(BRect(0, 0, 50, 50), "counting", B_FOLLOW_LEFT_TOP, B_WILL_DRAW) {}
	void Draw(BRect) override { draws++; }
	int draws = 0;
};

TEST_F(Windows, SyncReturnsOnceTheShownWindowIsDrawnAndRunsNoMessage)
{
	auto* window = new SpyWindow();
	auto* view = new CountingView();
	window->AddChild(view);
	int handled = 0;
	app->onMessage = [&](BMessage*) { handled++; };
	// Queued before Show(), so a Sync() that ran the queue would handle it and raise the counter.
	app->PostMessage('sync');
	window->Show();
	window->Sync();
	EXPECT_GE(view->draws, 1);
	EXPECT_EQ(handled, 0) << "the program's messages wait";
	Settle();
	EXPECT_EQ(handled, 1);
	window->Sync(); // drawn already: returns at once
	window->Quit();
	Settle();
}
