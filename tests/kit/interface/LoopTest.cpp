// BApplication::Run() on Qt's event loop: messages, Qt's own events, pulses
// and signals on one thread.
#include <QTimer>
#include <csignal>

#include "AppDefs.h"
#include "KitFixture.h"

namespace {

constexpr uint32 kPing = 'ping';

using QtLoop = KitTest;

TEST_F(QtLoop, QtEventsRunBetweenAnEndlessStreamOfMessages)
{
	auto* window = new SpyWindow();  // makes the host application
	window->Show();
	int pings = 0;
	app->onMessage = [&](BMessage* message) {
		if (message->what == kPing) {
			pings++;
			app->PostMessage(kPing);
		}
	};
	app->PostMessage(kPing);
	// Would never fire if the stream of messages kept Qt's loop from turning.
	QTimer::singleShot(0, [&] { app->PostMessage(B_QUIT_REQUESTED); });
	app->Run();
	EXPECT_GT(pings, 1);
	EXPECT_EQ(window->quitRequests, 1) << "the quit procedure asked the window";
}

TEST_F(QtLoop, PulsesArriveWhileQtRuns)
{
	delete new SpyWindow();
	int pulses = 0;
	app->onPulse = [&] {
		if (++pulses == 3)
			app->PostMessage(B_QUIT_REQUESTED);
	};
	app->SetPulseRate(1000);
	app->Run();
	EXPECT_EQ(pulses, 3);
}

TEST_F(QtLoop, TerminationSignalEndsTheLoop)
{
	delete new SpyWindow();
	app->PostMessage(kPing);
	raise(SIGTERM);
	app->Run();
	EXPECT_EQ(app->Codes(), std::vector<uint32>{kPing});
}

TEST_F(QtLoop, MessagesPostedFromQtEventsAreHandledInOrder)
{
	delete new SpyWindow();
	QTimer::singleShot(0, [&] {
		app->PostMessage('one ');
		app->PostMessage('two ');
		app->PostMessage(B_QUIT_REQUESTED);
	});
	app->Run();
	EXPECT_EQ(app->Codes(), (std::vector<uint32>{'one ', 'two '}));
}

} // namespace
