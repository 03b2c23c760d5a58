// The application kit: messages, the one FIFO queue, the quit procedure,
// signals and pulses.
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "AppLoop.h"
#include "Application.h"
#include "ApplicationAccess.h"
#include "EventQueue.h"
#include "LooperTarget.h"
#include "TempDir.h"

namespace {

// Checks the kit mostly by letting loopers note what happens to them in one shared list of strings
// and comparing the whole list, so that a wrong order or an extra call fails as well as a missing
// one. Tests step the queue by hand with DispatchPending() or let Run() go until a quit request,
// which TestApp posts itself on its third pulse. Message fields, the pulse schedule and looper
// targets are checked directly, without an application.
const char kSignature[] = "application/x-vnd.qz-uptraq-test";

TEST(Message, FieldsAreTypedAndIndexed)
{
	BMessage message('wcls');
	message.AddInt32("kind", 3);
	message.AddInt32("kind", 4);
	message.AddRect("pos", BRect(1, 2, 3, 4));
	// The four characters packed with the first one highest: w is 0x77, c 0x63, l 0x6c and s 0x73.
	EXPECT_EQ(message.what, static_cast<uint32>(0x77636c73));
	EXPECT_EQ(message.FindInt32("kind"), 3);
	EXPECT_EQ(message.FindInt32("kind", 1), 4);
	// Without an output pointer, a missing index or name reads as 0, the same as a stored 0. The
	// form with a pointer tells them apart by its status and leaves the variable as it was on
	// failure, hence the 9 below.
	EXPECT_EQ(message.FindInt32("kind", 2), 0);
	EXPECT_EQ(message.FindInt32("missing"), 0);
	int32 value = 9;
	EXPECT_EQ(message.FindInt32("pos", &value), B_BAD_VALUE);
	EXPECT_EQ(value, 9);
	EXPECT_EQ(message.FindInt32("missing", &value), B_NAME_NOT_FOUND);
	BRect rect;
	EXPECT_EQ(message.FindRect("pos", &rect), B_OK);
	EXPECT_EQ(rect, BRect(1, 2, 3, 4));
	// A name keeps the type it was first added with: "kind" holds int32 values, so a rectangle is
	// refused.
	EXPECT_EQ(message.AddRect("kind", BRect()), B_BAD_VALUE);
}

// Records what it receives, into a shared journal.
class Recorder : public BLooper {
public:
	Recorder(std::string name, std::vector<std::string>* journal)
		: fLabel(std::move(name)),
		  fJournal(journal)
	{
	}
	// Writes to the journal, which must therefore outlive the looper; the fixture's does, being a
	// member and not a local of the test.
	~Recorder() override { fJournal->push_back(fLabel + " deleted"); }

	void MessageReceived(BMessage* message) override
	{
		fJournal->push_back(fLabel + " " + std::to_string(message->FindInt32("n")));
		// Posts from inside a handler, to show that such a message goes behind those already
		// queued.
		if (message->FindInt32("n") == 1)
			PostMessage(Numbered(99));
	}
	bool QuitRequested() override
	{
		fJournal->push_back(fLabel + " asked");
		return fAgree;
	}

	// Every call returns the same static message, so the pointer's content lasts only until the
	// next call. Tests may post several in a row because each post keeps its own content.
	static BMessage* Numbered(int32 n)
	{
		static BMessage message;
		// Starts afresh, since AddInt32 appends: without this, the second call would leave two
		// values under "n" and FindInt32 would still return the first.
		message = BMessage('test');
		message.AddInt32("n", n);
		return &message;
	}

	bool fAgree = true;

private:
	std::string fLabel;
	std::vector<std::string>* fJournal;
};

class TestApp : public BApplication {
public:
	explicit TestApp(std::vector<std::string>* journal)
		: BApplication(kSignature),
		  fJournal(journal)
	{
	}

	void ReadyToRun() override { fJournal->push_back("ready"); }
	void Pulse() override
	{
		// The comparison is for equality, so the quit request is posted once even if more pulses
		// follow.
		if (++fPulses == 3)
			PostMessage(B_QUIT_REQUESTED);
	}
	bool QuitRequested() override
	{
		fJournal->push_back("app asked");
		return true;
	}
	void MessageReceived(BMessage* message) override
	{
		fJournal->push_back("app " + std::to_string(message->FindInt32("n")));
	}

	int fPulses = 0;

private:
	std::vector<std::string>* fJournal;
};

class AppKit : public testing::Test {
protected:
	IsolatedEnvironment env;
	std::vector<std::string> journal;
};

TEST_F(AppKit, MessagesOfAllLoopersAreHandledInPostingOrder)
{
	TestApp app(&journal);
	Recorder a("a", &journal);
	Recorder b("b", &journal);
	a.PostMessage(Recorder::Numbered(1));
	EXPECT_TRUE(journal.empty()) << "posting never runs a handler";
	b.PostMessage(Recorder::Numbered(2));
	app.PostMessage(Recorder::Numbered(3));
	kit::EventQueue::Default().DispatchPending();
	// Handles the 99 that looper a posted while the first call was running.
	kit::EventQueue::Default().DispatchPending();
	EXPECT_EQ(journal, (std::vector<std::string>{"a 1", "b 2", "app 3", "a 99"}));
}

// The hold covers what was queued before it as well as what is posted during it: 5 and 6 both
// wait, then arrive in posting order.
TEST_F(AppKit, HeldQueueWaitsAndThenKeepsItsOrder)
{
	TestApp app(&journal);
	Recorder a("a", &journal);
	a.PostMessage(Recorder::Numbered(5));
	kit::EventQueue::Default().Hold();
	app.PostMessage(Recorder::Numbered(6));
	kit::EventQueue::Default().DispatchPending();
	EXPECT_TRUE(journal.empty());
	kit::EventQueue::Default().Release();
	kit::EventQueue::Default().DispatchPending();
	EXPECT_EQ(journal, (std::vector<std::string>{"a 5", "app 6"}));
}

TEST_F(AppKit, QuitProcedureAsksWindowsThenTheApplication)
{
	TestApp app(&journal);
	// On the heap, because the quit procedure deletes a window that agreed.
	auto* first = new Recorder("w1", &journal);
	auto* second = new Recorder("w2", &journal);
	kit::ApplicationAccess::RegisterWindow(&app, first);
	kit::ApplicationAccess::RegisterWindow(&app, second);
	second->fAgree = false;
	app.PostMessage(B_QUIT_REQUESTED);
	kit::EventQueue::Default().DispatchPending();
	// The refusal by w2 ends the procedure: there is no "app asked", and nothing is deleted yet.
	EXPECT_EQ(journal, (std::vector<std::string>{"w1 asked", "w2 asked"}));
	EXPECT_EQ(app.CountWindows(), 2) << "a window that agreed counts until it is deleted";
	kit::EventQueue::Default().DispatchPending();
	EXPECT_EQ(journal.back(), "w1 deleted");
	kit::ApplicationAccess::UnregisterWindow(&app, first);
	kit::ApplicationAccess::UnregisterWindow(&app, second);
	// Having refused, w2 was not deleted by the quit procedure and is left to the test; w1 is
	// already gone.
	delete second;
}

TEST_F(AppKit, TerminationSignalBecomesTheQuitRequest)
{
	TestApp app(&journal);
	app.PostMessage(Recorder::Numbered(1));
	// The application has to exist by now, since SIGTERM ends a process that has not arranged to
	// handle it. The request queues behind message 1, which is still handled before the
	// application is asked.
	raise(SIGTERM);
	app.Run();
	EXPECT_EQ(journal, (std::vector<std::string>{"ready", "app 1", "app asked"}));
}

TEST(PulseSchedule, PulsesFallDueAtTheSetRateOnTheGivenClock)
{
	// Given pulses every 2.5 ms from t = 10 ms on, a loop that asks at each
	// of these moments.
	kit::PulseSchedule schedule;
	// The first pulse falls due one period on, at 12500.
	schedule.SetRate(2500, 10000);
	struct Step {
		const char* name;
		bigtime_t now;
		// Rounded up to whole milliseconds: 2500 microseconds give 3, and a single one gives 1.
		// Rounded down, that last one would give 0 and send the loop round again before the pulse
		// is due.
		int waitMs; // before the question
		bool due;
	} steps[] = {
		{"just after the rate was set", 10000, 3, false},
		{"a microsecond early", 12499, 1, false},
		{"on time", 12500, 0, true},
		{"the same moment again", 12500, 3, false},
		{"the next, a little late", 15100, 0, true},
		{"the one after keeps the beat", 17500, 0, true},
		{"a wake-up seven pulses late", 35000, 0, true},
		{"no burst of the missed ones", 35001, 3, false},
		{"the beat starts again from the late one", 37500, 0, true},
	};
	// One schedule runs through all the steps, so their order matters. Taking the pulse at 15100
	// leaves the next at 17500, not 17600. At 35000 the pulses from 20000 on are overdue, but only
	// one is given and the next is due at 37500.
	for (const Step& step : steps) {
		// Asked before TakeDue(), which moves the schedule on when a pulse is due.
		EXPECT_EQ(schedule.MillisecondsFrom(step.now), step.waitMs) << step.name;
		EXPECT_EQ(schedule.TakeDue(step.now), step.due) << step.name;
	}
	schedule.SetRate(0, 40000);
	EXPECT_EQ(schedule.MillisecondsFrom(40000), -1) << "no pulses";
	EXPECT_FALSE(schedule.TakeDue(1000000000));
}

// The rate itself is the schedule's (above); here only that the plain loop
// calls Pulse() while it runs.
// Given a descriptor the application watches, the loop posts its message
// when, and only when, the descriptor becomes readable.
class WatchingApp : public TestApp {
public:
	WatchingApp(std::vector<std::string>* journal, int readEnd, int writeEnd)
		: TestApp(journal),
		  fRead(readEnd),
		  fWrite(writeEnd),
		  fJournal(journal)
	{
		WatchDescriptor(fRead, 'wtch');
	}

	void Pulse() override
	{
		fJournal->push_back("pulse");
		// Read before TestApp::Pulse() counts this pulse, so the byte is written during the second
		// one. The third then posts the quit request, which leaves room for "watched" between
		// them.
		if (fPulses == 1) {
			EXPECT_EQ(write(fWrite, "x", 1), 1);
		}
		TestApp::Pulse();
	}
	void MessageReceived(BMessage* message) override
	{
		if (message->what != 'wtch')
			return TestApp::MessageReceived(message);
		char byte;
		// Reads until the pipe is empty, as a byte left behind would keep the descriptor readable.
		// The loop ends only because the pipe does not block: its write end stays open, so there
		// is no end of file.
		while (read(fRead, &byte, 1) == 1) {
		}
		fJournal->push_back("watched");
	}

private:
	int fRead;
	int fWrite;
	std::vector<std::string>* fJournal;
};

TEST_F(AppKit, AWatchedDescriptorPostsItsMessageWhenItBecomesReadable)
{
	int ends[2];
	ASSERT_EQ(pipe2(ends, O_NONBLOCK | O_CLOEXEC), 0);
	{
		// In a block of its own, so that the application is gone before the descriptor it watches
		// is closed.
		WatchingApp app(&journal, ends[0], ends[1]);
		app.SetPulseRate(1000);
		app.Run();
	}
	close(ends[0]);
	close(ends[1]);
	EXPECT_EQ(journal,
		(std::vector<std::string>{"ready", "pulse", "pulse", "watched", "pulse", "app asked"}));
}

// A message for a looper that was deleted meanwhile is dropped, also when
// a new looper was made at the deleted one's address.
TEST(LooperTarget, NamesItsLooperUntilItIsDeletedAndNoneMadeInItsPlace)
{
	// Storage that outlives both loopers, so that the second is sure to get the first one's
	// address. They are ended by calling the destructor, since delete would try to free memory
	// that is on the stack.
	alignas(BLooper) unsigned char place[sizeof(BLooper)];
	BLooper* first = new (place) BLooper("first");
	const kit::LooperTarget target(first);
	EXPECT_EQ(target.Looper(), first);
	EXPECT_EQ(kit::LooperTarget(nullptr).Looper(), nullptr);
	first->~BLooper();
	EXPECT_EQ(target.Looper(), nullptr);
	BMessage message('news');
	EXPECT_EQ(target.Post(&message), B_BAD_VALUE);

	BLooper* second = new (place) BLooper("second");
	// The address alone would match here, so a target has to know its looper by something more.
	EXPECT_EQ(target.Looper(), nullptr) << "the new looper at the old address taken for it";
	EXPECT_FALSE(kit::LooperTarget(second) == target);
	EXPECT_EQ(kit::LooperTarget(second).Looper(), second);
	second->~BLooper();
}

TEST_F(AppKit, TheRunningLoopPulsesUntilTheApplicationQuits)
{
	TestApp app(&journal);
	app.SetPulseRate(1000);
	app.Run();
	// Exactly three: no further pulse comes between the quit request and the end of Run().
	EXPECT_EQ(app.fPulses, 3);
	EXPECT_EQ(journal.back(), "app asked");
}

} // namespace

namespace {

TEST_F(AppKit, UnsetTimeZoneBecomesTheZoneFileReadOnce)
{
	unsetenv("TZ");
	{
		TestApp app(&journal);
		ASSERT_NE(getenv("TZ"), nullptr);
		EXPECT_STREQ(getenv("TZ"), ":/etc/localtime");
	}
	// Replaces the value the first application left in the environment, which outlasts the object
	// that set it.
	setenv("TZ", "Europe/Berlin", 1);
	{
		TestApp app(&journal);
		EXPECT_STREQ(getenv("TZ"), "Europe/Berlin") << "a chosen zone is kept";
	}
	// The environment belongs to the whole process, so the zone is put to UTC for the tests that
	// run after this one, and tzset() makes the C library take it up.
	setenv("TZ", "UTC", 1);
	tzset();
}

} // namespace
