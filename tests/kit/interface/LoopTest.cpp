// BApplication::Run() on Qt's event loop: messages, Qt's own events, pulses
// and signals on one thread.
#include <QTimer>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

#include "AppDefs.h"
#include "KitFixture.h"
#include "NodeMonitor.h"

namespace {

constexpr uint32 kPing = 'ping';

using QtLoop = KitTest;

// A message that posts itself again and a zero timer both keep their loop
// busy for ever; each must still let the other have its turns.
TEST_F(QtLoop, QtEventsAndAnEndlessStreamOfMessagesTakeTurns)
{
	constexpr int kEnough = 5;
	constexpr int kGiveUp = 100000;
	int windowAsked = 0;
	auto* window = new SpyWindow();
	window->onQuitRequested = [&] { windowAsked++; };
	window->Show();
	int pings = 0;
	int ticks = 0;
	QTimer ticker;
	ticker.setInterval(0);
	QObject::connect(&ticker, &QTimer::timeout, [&] {
		if (++ticks == kGiveUp)
			app->Quit();
	});
	ticker.start();
	app->onMessage = [&](BMessage* message) {
		if (message->what != kPing)
			return;
		pings++;
		bool done = (pings >= kEnough && ticks >= kEnough) || pings == kGiveUp;
		app->PostMessage(done ? B_QUIT_REQUESTED : kPing);
	};
	app->PostMessage(kPing);
	app->Run();
	EXPECT_GE(pings, kEnough);
	EXPECT_GE(ticks, kEnough);
	EXPECT_LT(pings + ticks, kGiveUp) << "one side waited for the other to give up";
	EXPECT_EQ(windowAsked, 1) << "the quit procedure asked the window";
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

TEST_F(QtLoop, PulseRateSetFromAQtEventTakesEffect)
{
	delete new SpyWindow();
	int pulses = 0;
	app->onPulse = [&] {
		if (++pulses == 2)
			app->PostMessage(B_QUIT_REQUESTED);
	};
	QTimer::singleShot(0, [&] { app->SetPulseRate(1000); });
	QTimer::singleShot(10000, [&] { app->Quit(); }); // ends the test if pulses never come
	app->Run();
	EXPECT_EQ(pulses, 2);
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

// Given a watch started while Qt's loop runs (the kit's descriptors did not
// exist when the loop began), a change to the file still arrives as a
// message through the program's queue.
TEST_F(QtLoop, AFileWatchedFromAQtEventIsHeard)
{
	delete new SpyWindow();
	const std::string log = env.LogPath();
	WriteBytes(log, std::vector<uint8>(8, 0));
	QTimer::singleShot(0, [&] {
		ASSERT_EQ(watch_node(log.c_str(), B_WATCH_STAT, app.get()), B_OK);
		const int fd = open(log.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
		ASSERT_GE(fd, 0);
		EXPECT_EQ(write(fd, "12345678", 8), 8);
		close(fd);
	});
	app->onMessage = [&](BMessage* message) {
		if (message->what == B_NODE_MONITOR)
			app->PostMessage(B_QUIT_REQUESTED);
	};
	QTimer::singleShot(10000, [&] { app->Quit(); }); // ends the test if nothing comes
	app->Run();
	ASSERT_EQ(app->Codes(), std::vector<uint32>{B_NODE_MONITOR});
	EXPECT_EQ(app->received.front().FindInt32("opcode"), B_STAT_CHANGED);
	EXPECT_EQ(app->received.front().FindInt32("fields"), B_STAT_SIZE | B_STAT_MODIFICATION_TIME);
	stop_watching(app.get());
}

} // namespace
