// The "count sleep as off" choice of the viewer: the File menu's item turns
// it over, the open charts that spread time show only the time awake, the
// others stay, and the choice is kept in its own file for the next start.
#include <sys/stat.h>

#include "AwakeHistory.h"
#include "BalkenWin.h"
#include "KitTesting.h"
#include "MenuBar.h"
#include "MenuItem.h"
#include "ShadowBox.h"
#include "SleepChoice.h"
#include "StatistikView.h"
#include "ViewerAppFixture.h"
#include "ViewerTestSupport.h"
#include "WindowSlots.h"

namespace {

class SleepChoiceApp : public ViewerApp {
protected:
	void SetUp() override
	{
		ViewerApp::SetUp();
		SetSleepAsOff(false);
		// The running boot (10.01. 10:00) slept from 10:30 to 11:00.
		const std::string facts = "{\"boot\":947498400,\"asleep\":947500200,\"awake\":947502000}\n";
		WriteBytes(env.Dir().File("Uptraq.facts"), std::vector<uint8>(facts.begin(), facts.end()));
	}
	void TearDown() override
	{
		ViewerApp::TearDown();
		SetSleepAsOff(false);
	}

	uint32 BarValue(int32 kind, int32 column) const
	{
		const BWindow* window = app->Slot(SlotOfKind(kind)).window;
		return dynamic_cast<const BalkenWin&>(*window).ChartView()->Bar(column)->value;
	}
	std::string Choices() const
	{
		const std::vector<uint8> bytes = ReadBytes(ChoicesPath().Path());
		return std::string(bytes.begin(), bytes.end());
	}
};

// Hour 10 holds 3600 s of each of the three runs; the running one slept half
// of its hour.
TEST_F(SleepChoiceApp, TheMenuItemTurnsItOverAndTheChartsThatSpreadTimeShowIt)
{
	Start();
	const int32 windows = app->CountWindows();
	EXPECT_EQ(BarValue(KIND_MINUTES_DAY, 10), 10800u);
	const uint32 runLengths = BarValue(KIND_AVERAGE_RUNTIME, 4);
	const BRect frame = app->Slot(SlotOfKind(KIND_MINUTES_DAY)).window->Frame();

	app->PostMessage(MSG_SLEEP_AS_OFF);
	Settle();
	EXPECT_TRUE(SleepAsOff());
	EXPECT_EQ(Choices(), "sleep-as-off 1\n");
	EXPECT_EQ(BarValue(KIND_MINUTES_DAY, 10), 9000u);
	EXPECT_EQ(app->Slot(SlotOfKind(KIND_MINUTES_DAY)).window->Frame(), frame);
	EXPECT_EQ(BarValue(KIND_AVERAGE_RUNTIME, 4), runLengths);
	EXPECT_EQ(app->CountWindows(), windows);
	EXPECT_FALSE(Quitted());

	app->PostMessage(MSG_SLEEP_AS_OFF);
	Settle();
	EXPECT_EQ(Choices(), "sleep-as-off 0\n");
	EXPECT_EQ(BarValue(KIND_MINUTES_DAY, 10), 10800u);
}

// Turned over while the start still opens its windows: those opened later
// do not show what was computed ahead under the other choice.
TEST_F(SleepChoiceApp, TurnedOverDuringTheStartEveryChartShowsIt)
{
	app = std::make_unique<KobboApp>();
	ASSERT_EQ(app->Slot(SlotOfKind(KIND_MINUTES_DAY)).window, nullptr);
	app->PostMessage(MSG_SLEEP_AS_OFF);
	Settle();
	EXPECT_EQ(BarValue(KIND_MINUTES_DAY, 10), 9000u);
	EXPECT_EQ(app->CountWindows(), kWindowSlotCount);
}

TEST_F(SleepChoiceApp, TheNextStartKeepsTheChoice)
{
	Start();
	app->PostMessage(MSG_SLEEP_AS_OFF);
	Settle();
	Stop();
	SetSleepAsOff(false);
	Start();
	EXPECT_TRUE(SleepAsOff());
	EXPECT_EQ(BarValue(KIND_MINUTES_DAY, 10), 9000u);
	// The frames file keeps its size.
	EXPECT_EQ(ReadBytes(SettingsPath().Path()).size(), kSettingsFileSize);
}

// Every window says which time its chart counts: the menu item's mark in
// each, ", awake" in the titles of the charts that spread time, and the
// summary's last line.
TEST_F(SleepChoiceApp, EveryWindowSaysWhetherItsChartCountsOnlyTheTimeAwake)
{
	Start();
	for (const bool on : {false, true}) {
		SCOPED_TRACE(on ? "on" : "off");
		for (int32 k = 0; k < kWindowSlotCount; k++) {
			SCOPED_TRACE(kSlotTable[k].title);
			BWindow* window = app->Slot(k).window;
			ASSERT_NE(window, nullptr);
			const BMenuItem* item = window->KeyMenuBar()->FindItem(MSG_SLEEP_AS_OFF);
			ASSERT_NE(item, nullptr);
			EXPECT_EQ(item->IsMarked(), on);
			EXPECT_EQ(kit::testing::HostShowsMark(item), on);
			EXPECT_TRUE(item->IsEnabled());
			const bool changes = SpreadsTime(kSlotTable[k]);
			EXPECT_EQ(std::string(window->Title()),
				std::string(kSlotTable[k].title) + (on && changes ? ", awake" : ""));
		}
		const std::vector<std::string> summary
			= ShownLines(app->Slot(SlotOfKind(KIND_AVERAGE_UPTIME)).window);
		ASSERT_FALSE(summary.empty());
		EXPECT_EQ(summary.back(),
			on ? "the charts count the time awake only: sleep as off"
			   : "the charts count the run time, sleep included");
		app->PostMessage(MSG_SLEEP_AS_OFF);
		Settle();
	}
}

// Given a log without boot facts, the choice would change nothing: the item
// is disabled and says why, and no window claims to count awake time.
TEST_F(SleepChoiceApp, WithoutFactsTheChoiceIsDisabledAndSaysWhy)
{
	ASSERT_EQ(unlink(env.Dir().File("Uptraq.facts").c_str()), 0);
	SetSleepAsOff(true);
	Start();
	for (int32 k = 0; k < kWindowSlotCount; k++) {
		SCOPED_TRACE(kSlotTable[k].title);
		BWindow* window = app->Slot(k).window;
		const BMenuItem* item = window->KeyMenuBar()->FindItem(MSG_SLEEP_AS_OFF);
		ASSERT_NE(item, nullptr);
		EXPECT_FALSE(item->IsEnabled());
		EXPECT_FALSE(item->IsMarked());
		EXPECT_NE(kit::testing::HostToolTip(item).find("no boot facts"), std::string::npos);
		EXPECT_STREQ(window->Title(), kSlotTable[k].title);
	}
	const std::vector<std::string> summary
		= ShownLines(app->Slot(SlotOfKind(KIND_AVERAGE_UPTIME)).window);
	ASSERT_FALSE(summary.empty());
	EXPECT_EQ(summary.back().find("the charts count"), std::string::npos);
}

TEST(SleepChoiceFile, OnlyItsOwnLineTurnsTheChoiceOn)
{
	IsolatedEnvironment env;
	const std::string path = env.Dir().File("choices");
	EXPECT_FALSE(ReadSleepAsOff(path.c_str())) << "missing";
	EXPECT_FALSE(ReadSleepAsOff(nullptr));
	const struct {
		const char* text;
		bool on;
	} cases[] = {
		{"sleep-as-off 1\n", true},
		{"sleep-as-off 0\n", false},
		{"sleep-as-off 1", false},
		{"sleep-as-off 1\nmore", false},
		{"", false},
		{"\x01\xff garbage", false},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.text);
		const std::string text = c.text;
		WriteBytes(path, std::vector<uint8>(text.begin(), text.end()));
		EXPECT_EQ(ReadSleepAsOff(path.c_str()), c.on);
	}
	ASSERT_EQ(WriteSleepAsOff(path.c_str(), true), B_OK);
	EXPECT_TRUE(ReadSleepAsOff(path.c_str()));
	const std::string directory = env.Dir().File("a-directory");
	ASSERT_EQ(mkdir(directory.c_str(), 0700), 0);
	EXPECT_FALSE(ReadSleepAsOff(directory.c_str()));
	EXPECT_NE(WriteSleepAsOff(directory.c_str(), true), B_OK);
}

} // namespace
