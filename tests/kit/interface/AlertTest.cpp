// Alerts: Go() waits in a local loop with the program's queue held.
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "Alert.h"
#include "KitFixture.h"

namespace {

constexpr uint32 kShow = 'show';
constexpr uint32 kLater = 'late';
constexpr uint32 kClosing = 'wcls';

using Alerts = KitTest;

// Looks through the top-level widgets, so a test can act as the user on a box it holds no pointer
// to. Hidden boxes are passed over; null means none is on screen.
QMessageBox* shown_box()
{
	for (QWidget* widget : QApplication::topLevelWidgets()) {
		if (auto* box = qobject_cast<QMessageBox*>(widget); box != nullptr && box->isVisible())
			return box;
	}
	return nullptr;
}

TEST_F(Alerts, QueueWaitsForTheAlertWhileWindowsStayUsable)
{
	auto* window = new SpyWindow();
	int windowAsked = 0;
	window->onQuitRequested = [&] {
		windowAsked++;
		be_app->PostMessage(kClosing);
	};
	window->Show();
	// Neither a button index nor the -1 of a closed alert, so a missing answer shows.
	int32 answer = -2;
	std::vector<uint32> seenDuringAlert;
	int32 windowsDuringAlert = -1;
	app->onMessage = [&](BMessage* message) {
		// kLater and kClosing reach this hook too once the alert is answered; without the return
		// each would open another alert.
		if (message->what != kShow)
			return;
		// Set before Go() because Go() blocks: the timer fires inside the alert's local loop,
		// where the lambda plays the user.
		QTimer::singleShot(0, [&] {
			BAlert* alert = BAlert::Current();
			ASSERT_NE(alert, nullptr);
			EXPECT_STREQ(alert->Title(), "Uptraq");
			app->PostMessage(kLater);
			kit::testing::CloseByUser(window);
			kit::testing::ProcessPendingEvents();
			// Copied before Press(), while kLater and then kClosing still wait in the queue, so it
			// holds kShow alone.
			seenDuringAlert = app->Codes();
			windowsDuringAlert = app->CountWindows();
			alert->Press(1);
		});
		answer = (new BAlert("Uptraq", "text", "Cancel", "OK"))->Go();
	};
	app->PostMessage(kShow);
	Settle();
	EXPECT_EQ(seenDuringAlert, std::vector<uint32>{kShow}) << "nothing handled behind the alert";
	EXPECT_EQ(windowAsked, 1) << "the window could be closed meanwhile";
	EXPECT_EQ(windowsDuringAlert, 1);
	EXPECT_EQ(answer, 1);
	EXPECT_EQ(app->Codes(), (std::vector<uint32>{kShow, kLater, kClosing})) << "then in order";
	EXPECT_EQ(app->CountWindows(), 0);
	EXPECT_EQ(BAlert::Current(), nullptr);
}

TEST_F(Alerts, ClosedWithoutAButtonAnswersMinusOne)
{
	QTimer::singleShot(0, [] {
		QMessageBox* box = shown_box();
		ASSERT_NE(box, nullptr);
		EXPECT_EQ(box->text(), "two\nlines");
		EXPECT_EQ(box->windowTitle(), "About");
		EXPECT_EQ(box->icon(), QMessageBox::Warning);
		// Ends the box with no button pressed, which Go() answers with -1.
		box->reject();
	});
	EXPECT_EQ((new BAlert("About", "two\nlines", "OK", nullptr, nullptr, B_WIDTH_AS_USUAL,
				   B_WARNING_ALERT))
				  ->Go(),
		-1);
}

TEST_F(Alerts, ButtonsKeepTheirOrderAndLabels)
{
	BAlert alert("t", "x", "one", "two", "three");
	EXPECT_EQ(alert.CountButtons(), 3);
	EXPECT_STREQ(alert.ButtonLabel(0), "one");
	EXPECT_STREQ(alert.ButtonLabel(2), "three");
	// Three buttons have the indexes 0 to 2, so 3 is the first without a label.
	EXPECT_EQ(alert.ButtonLabel(3), nullptr);
	BAlert single("t", "x", "OK");
	EXPECT_EQ(single.CountButtons(), 1);
	EXPECT_EQ(single.Type(), B_INFO_ALERT);
	for (int32 index = 0; index < 3; index++) {
		QTimer::singleShot(0, [index] { BAlert::Current()->Press(index); });
		EXPECT_EQ((new BAlert("t", "x", "one", "two", "three"))->Go(), index);
	}
}

} // namespace
