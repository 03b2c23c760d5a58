// The real uptraq under a private X server, with a sample log and a
// temporary home: the windows it opens and where, the settings it saves, its
// menus and shortcuts typed as a user types them, and single launch.
#include <csignal>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Process.h"
#include "Settings.h"
#include "TempDir.h"
#include "XServer.h"
#include "myLogfile.h"

namespace {

struct Slot {
	const char* title;
	BRect defaultFrame;
	// Its "Window" menu shortcut: Ctrl with the item's character, Shift for a
	// capital, Alt besides where the desktop keeps Ctrl+W for closing.
	const char* key;
};
const Slot kSlots[kWindowSlotCount] = {
	{"hours per day (1 week)", BRect(100, 100, 297, 250), "ctrl+alt+w"},
	{"hours per day (1 year)", BRect(120, 120, 460, 270), "ctrl+y"},
	{"shutdown reasons", BRect(140, 140, 340, 290), "ctrl+s"},
	{"minutes per hour (1 day)", BRect(160, 160, 840, 310), "ctrl+d"},
	{"Logfile", BRect(180, 180, 800, 330), "ctrl+l"},
	{"average runtime", BRect(200, 200, 700, 350), "ctrl+r"},
	{"endless day", BRect(220, 220, 320, 370), "ctrl+shift+d"},
	{"endless week", BRect(240, 240, 340, 390), "ctrl+shift+w"},
	{"average uptime", BRect(260, 260, 560, 410), "ctrl+u"},
	{"endless month", BRect(280, 280, 380, 430), "ctrl+shift+m"},
};

bool IsViewerTitle(const std::string& title)
{
	for (const Slot& slot : kSlots) {
		if (title == slot.title)
			return true;
	}
	return false;
}

// Where X puts a window made at frame: edges are inclusive.
bool StandsAt(const XWindow& window, BRect frame)
{
	return window.x == frame.left && window.y == frame.top && window.width == frame.Width() + 1
		&& window.height == frame.Height() + 1;
}

class Viewer : public testing::Test {
protected:
	void SetUp() override
	{
		ASSERT_FALSE(x.Display().empty()) << "Xvfb did not start";
		// A few weeks of runs and the one in progress.
		std::vector<RecordSpec> records;
		for (int32 day = 0; day < 30; day++) {
			int32 start = 946717200 + day * 86400;  // 09:00 from 2000-01-01 on
			records.push_back({start, LOG_START});
			records.push_back({start + 28800 + day * 60, day % 7 == 3 ? LOG_CRASH : LOG_SHUTDOWN});
		}
		records.push_back({946717200 + 30 * 86400, LOG_START});
		WriteBytes(env.LogPath(), LogBytes(records));
	}

	std::unique_ptr<ChildProcess> Start(const char* scaleFactor = "1")
	{
		return std::make_unique<ChildProcess>(UPTRAQ_PATH,
			std::vector<std::string>{x.Variable(), "QT_QPA_PLATFORM=xcb", "TZ=UTC",
				std::string("QT_SCALE_FACTOR=") + scaleFactor});
	}

	std::vector<XWindow> ViewerWindows() const
	{
		std::vector<XWindow> windows;
		for (const XWindow& window : x.Windows()) {
			if (IsViewerTitle(window.title))
				windows.push_back(window);
		}
		return windows;
	}

	bool AllShown() const { return ViewerWindows().size() == kWindowSlotCount; }

	bool Shown(const char* title) const { return !x.Find(title).id.empty(); }

	// The title of the top-most viewer window.
	std::string TopTitle() const
	{
		std::vector<XWindow> windows = ViewerWindows();
		return windows.empty() ? "" : windows.front().title;
	}

	SlotFrames Saved() const
	{
		std::vector<uint8> bytes = ReadBytes(env.SettingsPath());
		SlotFrames frames;
		for (size_t k = 0; k < frames.size() && (k + 1) * kFrameRecordSize <= bytes.size(); k++)
			frames[k] = DecodeFrame(bytes.data() + k * kFrameRecordSize);
		return frames;
	}

	static SlotFrames Defaults()
	{
		SlotFrames frames;
		for (int32 k = 0; k < kWindowSlotCount; k++)
			frames[k] = kSlots[k].defaultFrame;
		return frames;
	}

	IsolatedEnvironment env;
	XServer x;
};

TEST_F(Viewer, FirstRunOpensEveryWindowAtItsDefaultFrameAndTheFileMenuQuits)
{
	auto viewer = Start();
	ASSERT_TRUE(WaitFor([&] { return AllShown(); })) << x.Run("xwininfo -root -children");
	for (const Slot& slot : kSlots) {
		XWindow window = x.Find(slot.title);
		EXPECT_TRUE(StandsAt(window, slot.defaultFrame))
			<< slot.title << " at " << window.width << "x" << window.height << "+" << window.x
			<< "+" << window.y;
	}
	EXPECT_EQ(TopTitle(), "endless month") << "opened in slot order, the last on top";
	// The desktop entry's StartupWMClass, so that desktops group the
	// windows under Uptraq's entry and icon.
	EXPECT_NE(x.Run("xprop -id " + x.Find("Logfile").id + " WM_CLASS").find("\"uptraq\""),
		std::string::npos);
	EXPECT_FALSE(FileExists(env.SettingsPath()));

	// Click "File" in the first window's menu bar; in the menu that opens,
	// pick the last item.
	XWindow first = x.Find("hours per day (1 week)");
	size_t before = x.Windows().size();
	x.Run("xdotool mousemove --sync " + std::to_string(first.x + 15) + " "
		+ std::to_string(first.y + 8) + " click 1");
	ASSERT_TRUE(WaitFor([&] { return x.Windows().size() > before; })) << "no menu opened";
	x.Run("xdotool key Up key Return");
	EXPECT_EQ(viewer->Wait(), 0);
	EXPECT_EQ(ReadBytes(env.SettingsPath()).size(), kSettingsFileSize);
	EXPECT_EQ(Saved(), Defaults());
}

TEST_F(Viewer, ASecondRunOpensTheWindowsWhereTheFirstLeftThem)
{
	auto first = Start();
	ASSERT_TRUE(WaitFor([&] { return AllShown(); }));
	XWindow year = x.Find("hours per day (1 year)");
	x.Run("xdotool windowmove --sync " + year.id + " 500 400");
	ASSERT_TRUE(WaitFor([&] { return x.Find("hours per day (1 year)").x == 500; }));
	x.Type(year, "ctrl+w");
	ASSERT_TRUE(WaitFor([&] { return !Shown("hours per day (1 year)"); }));
	x.Type(x.Find("endless day"), "ctrl+q");
	ASSERT_EQ(first->Wait(), 0);
	SlotFrames expected = Defaults();
	expected[1] = BRect(500, 400, 840, 550);
	EXPECT_EQ(Saved(), expected);

	auto second = Start();
	ASSERT_TRUE(WaitFor([&] { return AllShown(); }));
	for (int32 k = 0; k < kWindowSlotCount; k++)
		EXPECT_TRUE(StandsAt(x.Find(kSlots[k].title), expected[k])) << kSlots[k].title;
	x.Type(x.Find("endless day"), "ctrl+q");
	EXPECT_EQ(second->Wait(), 0);
}

TEST_F(Viewer, QuitKeepsTheWindowsWhereTheUserMovedAndResizedThem)
{
	auto first = Start();
	ASSERT_TRUE(WaitFor([&] { return AllShown(); }));
	SlotFrames expected = Defaults();
	const struct {
		int32 slot;
		BRect frame;
	} arranged[] = {
		{0, BRect(700, 40, 896, 189)},   // moved
		{3, BRect(160, 160, 1199, 459)}, // resized
		{6, BRect(20, 600, 1219, 899)},  // moved and resized
	};
	auto pixels = [](float value) { return std::to_string(static_cast<int>(value)); };
	for (const auto& a : arranged) {
		const std::string id = x.Find(kSlots[a.slot].title).id;
		x.Run("xdotool windowsize --sync " + id + " " + pixels(a.frame.Width() + 1) + " "
			+ pixels(a.frame.Height() + 1) + " windowmove --sync " + id + " "
			+ pixels(a.frame.left) + " " + pixels(a.frame.top));
		ASSERT_TRUE(WaitFor([&] { return StandsAt(x.Find(kSlots[a.slot].title), a.frame); }))
			<< kSlots[a.slot].title;
		expected[a.slot] = a.frame;
	}
	x.Type(x.Find("Logfile"), "ctrl+q");
	ASSERT_EQ(first->Wait(), 0);
	EXPECT_EQ(Saved(), expected);

	auto second = Start();
	ASSERT_TRUE(WaitFor([&] { return AllShown(); }));
	for (int32 k = 0; k < kWindowSlotCount; k++)
		EXPECT_TRUE(StandsAt(x.Find(kSlots[k].title), expected[k])) << kSlots[k].title;
	x.Type(x.Find("Logfile"), "ctrl+q");
	EXPECT_EQ(second->Wait(), 0);
}

TEST_F(Viewer, OnAScreenScaledTwiceTheFramesScaleAndTheSettingsKeepThemUnscaled)
{
	auto viewer = Start("2");
	ASSERT_TRUE(WaitFor([&] { return AllShown(); }));
	for (const Slot& slot : kSlots) {
		BRect scaled(2 * slot.defaultFrame.left, 2 * slot.defaultFrame.top,
			2 * slot.defaultFrame.left + 2 * (slot.defaultFrame.Width() + 1) - 1,
			2 * slot.defaultFrame.top + 2 * (slot.defaultFrame.Height() + 1) - 1);
		EXPECT_TRUE(WaitFor([&] { return StandsAt(x.Find(slot.title), scaled); })) << slot.title;
	}
	x.Type(x.Find("Logfile"), "ctrl+q");
	ASSERT_EQ(viewer->Wait(), 0);
	EXPECT_EQ(Saved(), Defaults());
}

TEST_F(Viewer, ADamagedSettingsFileGivesTheBadFramesTheirDefaults)
{
	// 127 bytes, so the eighth frame is cut short and the later ones are
	// missing, and a NaN in the second.
	SlotFrames stored;
	for (int32 k = 0; k < kWindowSlotCount; k++)
		stored[k] = BRect(600 + 10 * k, 500 + 10 * k, 900 + 10 * k, 650 + 10 * k);
	stored[1].left = std::numeric_limits<float>::quiet_NaN();
	std::vector<uint8> bytes(kSettingsFileSize);
	for (int32 k = 0; k < kWindowSlotCount; k++)
		EncodeFrame(stored[k], bytes.data() + k * kFrameRecordSize);
	bytes.resize(127);
	WriteBytes(env.SettingsPath(), bytes);

	auto viewer = Start();
	ASSERT_TRUE(WaitFor([&] { return AllShown(); }));
	for (int32 k = 0; k < kWindowSlotCount; k++) {
		BRect expected = k == 1 || k >= 7 ? kSlots[k].defaultFrame : stored[k];
		EXPECT_TRUE(StandsAt(x.Find(kSlots[k].title), expected)) << kSlots[k].title;
	}
	x.Type(x.Find("Logfile"), "ctrl+q");
	EXPECT_EQ(viewer->Wait(), 0);
	EXPECT_EQ(ReadBytes(env.SettingsPath()).size(), kSettingsFileSize);
}

TEST_F(Viewer, TheSummaryAndTheMonthTimelineReopenWhereTheyWereClosedInThisRunAndTheNext)
{
	auto first = Start();
	ASSERT_TRUE(WaitFor([&] { return AllShown(); }));
	SlotFrames expected = Defaults();
	const struct {
		int32 slot;
		int x;
		int y;
	} moves[] = {{8, 520, 300}, {9, 610, 350}};
	for (const auto& move : moves) {
		const Slot& slot = kSlots[move.slot];
		SCOPED_TRACE(slot.title);
		XWindow window = x.Find(slot.title);
		x.Run("xdotool windowmove --sync " + window.id + " " + std::to_string(move.x) + " "
			+ std::to_string(move.y));
		ASSERT_TRUE(WaitFor([&] { return x.Find(slot.title).x == move.x; }));
		x.Type(window, "ctrl+w");
		ASSERT_TRUE(WaitFor([&] { return !Shown(slot.title); }));
		expected[move.slot].OffsetTo(move.x, move.y);
		x.Type(x.Find("endless day"), slot.key);
		ASSERT_TRUE(WaitFor([&] { return Shown(slot.title); })) << "reopened from the menu";
		EXPECT_TRUE(StandsAt(x.Find(slot.title), expected[move.slot]));
		x.Type(x.Find(slot.title), "ctrl+w");
		ASSERT_TRUE(WaitFor([&] { return !Shown(slot.title); }));
	}
	x.Type(x.Find("endless day"), "ctrl+q");
	ASSERT_EQ(first->Wait(), 0);
	EXPECT_EQ(Saved(), expected);

	auto second = Start();
	ASSERT_TRUE(WaitFor([&] { return AllShown(); }));
	for (const auto& move : moves) {
		EXPECT_TRUE(StandsAt(x.Find(kSlots[move.slot].title), expected[move.slot]))
			<< kSlots[move.slot].title;
	}
	x.Type(x.Find("endless day"), "ctrl+q");
	EXPECT_EQ(second->Wait(), 0);
}

TEST_F(Viewer, WindowMenuShortcutsReopenAClosedWindowAndRaiseAnOpenOne)
{
	auto viewer = Start();
	ASSERT_TRUE(WaitFor([&] { return AllShown(); }));
	for (int32 k = 0; k < kWindowSlotCount; k++) {
		SCOPED_TRACE(kSlots[k].title);
		const char* typedIn = k == 7 ? "endless day" : "endless week";
		x.Type(x.Find(kSlots[k].title), "ctrl+w");
		ASSERT_TRUE(WaitFor([&] { return !Shown(kSlots[k].title); }));
		x.Type(x.Find(typedIn), kSlots[k].key);
		ASSERT_TRUE(WaitFor([&] { return Shown(kSlots[k].title); })) << "reopened";
		EXPECT_TRUE(StandsAt(x.Find(kSlots[k].title), kSlots[k].defaultFrame));

		x.Run("xdotool windowraise " + x.Find(typedIn).id);
		ASSERT_TRUE(WaitFor([&] { return TopTitle() == typedIn; }));
		x.Type(x.Find(typedIn), kSlots[k].key);
		ASSERT_TRUE(WaitFor([&] { return TopTitle() == kSlots[k].title; })) << "raised";
		EXPECT_EQ(ViewerWindows().size(), kWindowSlotCount) << "no second window";
	}
	x.Type(x.Find("Logfile"), "ctrl+q");
	EXPECT_EQ(viewer->Wait(), 0);
}

TEST_F(Viewer, ClosingTheLastWindowEndsTheViewer)
{
	auto viewer = Start();
	ASSERT_TRUE(WaitFor([&] { return AllShown(); }));
	for (const Slot& slot : kSlots) {
		ASSERT_TRUE(viewer->Running()) << "ended before " << slot.title << " closed";
		x.Type(x.Find(slot.title), "ctrl+w");
		ASSERT_TRUE(WaitFor([&] { return !Shown(slot.title); })) << slot.title;
	}
	EXPECT_EQ(viewer->Wait(), 0);
	EXPECT_EQ(Saved(), Defaults());
}

TEST_F(Viewer, ASecondStartBringsTheRunningViewerToTheFrontAndExits)
{
	auto viewer = Start();
	ASSERT_TRUE(WaitFor([&] { return AllShown(); }));
	// Another program's window over the whole screen.
	x.Run("xmessage -geometry 1280x1024+0+0 -name cover cover >/dev/null 2>&1 &");
	ASSERT_TRUE(WaitFor([&] { return !x.Windows().empty() && x.Windows().front().title == "cover"; }));

	auto second = Start();
	EXPECT_EQ(second->Wait(), 0);
	EXPECT_TRUE(WaitFor([&] {
		std::vector<XWindow> windows = x.Windows();
		for (size_t i = 0; i < windows.size() && i < kWindowSlotCount; i++) {
			if (!IsViewerTitle(windows[i].title))
				return false;
		}
		return windows.size() > kWindowSlotCount;
	})) << x.Run("xwininfo -root -children");
	EXPECT_EQ(ViewerWindows().size(), kWindowSlotCount) << "one set of windows";
	EXPECT_TRUE(viewer->Running());
	viewer->Signal(SIGTERM);
	EXPECT_EQ(viewer->Wait(), 0) << "a termination signal quits as the menu does";
	EXPECT_EQ(Saved(), Defaults());
}

} // namespace
