/*
 * Gives each test a recording application of its own and takes it down again, windows first. The
 * hooks of the application and the spies note each call in public fields, which tests read once
 * Settle() has run the events. Where a test has set a callback, it runs after the noting, so it
 * already finds its own message in Codes().
 */
#include "KitFixture.h"

#include <cstdlib>

#include "EventQueue.h"

namespace {

// Before main(): the host application is made on the kit's first need.
const bool sOffscreen = setenv("QT_QPA_PLATFORM", "offscreen", 1) == 0;

} // namespace

RecordingApp::RecordingApp() : BApplication("application/x-vnd.qz-uptraq-test")
{
}

void RecordingApp::MessageReceived(BMessage* message)
{
	received.push_back(*message);
	if (onMessage)
		onMessage(message);
}

void RecordingApp::Pulse()
{
	if (onPulse)
		onPulse();
}

std::vector<uint32> RecordingApp::Codes() const
{
	std::vector<uint32> codes;
	for (const BMessage& message : received)
		codes.push_back(message.what);
	return codes;
}

KitTest::KitTest() : app(std::make_unique<RecordingApp>())
{
	EXPECT_TRUE(sOffscreen);
}

// Windows a test left open go before the application does.
KitTest::~KitTest()
{
	Settle();
	// Ends only because deleting a window takes it off the application's list.
	while (app->CountWindows() > 0)
		delete app->WindowAt(0);
	app.reset();
}

void SpyView::AttachedToWindow()
{
	if (attachOrder != nullptr)
		attachOrder->push_back(Name());
}

void SpyView::FrameResized(float width, float height)
{
	resizes++;
	lastResize = BRect(0, 0, width, height);
}

void SpyView::Draw(BRect updateRect)
{
	draws++;
	lastUpdate = updateRect;
}

bool SpyWindow::QuitRequested()
{
	quitRequests++;
	// Runs before agree is read, so a callback can still change the answer.
	if (onQuitRequested)
		onQuitRequested();
	return agree;
}

void SpyWindow::MessageReceived(BMessage* message)
{
	received.push_back(message->what);
}
