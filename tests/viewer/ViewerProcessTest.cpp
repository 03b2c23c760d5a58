// The real uptraq under a private X server, with a sample log and a
// temporary home: the windows it opens and where, the settings it saves, its
// menus and shortcuts typed as a user types them, single launch, and what it
// does with bad input: damaged or strange settings, a kill while saving them,
// an oversized or missing log, no display.
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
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
	{"crashes per kernel", BRect(300, 300, 600, 450), "ctrl+k"},
};

// A slot's title, or one with the " — FILE" of a viewer of another log.
bool IsViewerTitle(const std::string& title)
{
	const std::string shown = title.substr(0, title.find(" \u2014 "));
	for (const Slot& slot : kSlots) {
		if (shown == slot.title)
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

std::vector<uint8> SettingsOf(const SlotFrames& frames)
{
	std::vector<uint8> bytes(kSettingsFileSize);
	for (int32 k = 0; k < kWindowSlotCount; k++)
		EncodeFrame(frames[k], bytes.data() + k * kFrameRecordSize);
	return bytes;
}

class Viewer : public testing::Test {
protected:
	// The viewer's start builds ten windows and their charts, which takes
	// seconds on a machine that runs the whole suite at once. Every wait
	// allows for that; it ends as soon as what it waits for holds.
	static constexpr std::chrono::seconds kLimit{30};

	static bool WaitFor(const std::function<bool()>& condition,
		std::chrono::milliseconds limit = kLimit)
	{
		return ::WaitFor(condition, limit);
	}

	void SetUp() override
	{
		ASSERT_FALSE(x.Display().empty()) << "Xvfb did not start";
		// A few weeks of runs and the one in progress.
		std::vector<RecordSpec> records;
		for (int32 day = 0; day < 30; day++) {
			int32 start = 946717200 + day * 86400; // 09:00 from 2000-01-01 on
			records.push_back({start, LOG_START});
			records.push_back({start + 28800 + day * 60, day % 7 == 3 ? LOG_CRASH : LOG_SHUTDOWN});
		}
		records.push_back({946717200 + 30 * 86400, LOG_START});
		WriteBytes(env.LogPath(), LogBytes(records));
		// The frames an earlier run left: the defaults. A test of the first
		// start removes the file.
		WriteBytes(env.SettingsPath(), SettingsOf(Defaults()));
		if (!FileExists(FontConfig()))
			MakeFontCache();
	}

	// The font library's configuration for the viewer: the system's fonts
	// with a cache of the test's own. A shared cache is written afresh by
	// whichever program finds it stale (a program under libfaketime leaves
	// it so); this one is written once, before the viewer starts.
	std::string FontConfig() const { return env.Dir().File("fonts.conf"); }

	void MakeFontCache() const
	{
		std::ofstream(FontConfig())
			<< "<?xml version=\"1.0\"?>\n"
			   "<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
			   "<fontconfig>\n"
			   "  <dir>/usr/share/fonts</dir>\n"
			   "  <dir>/usr/local/share/fonts</dir>\n"
			   "  <cachedir>"
			<< env.Dir().File("fontconfig")
			<< "</cachedir>\n"
			   "  <include ignore_missing=\"yes\">/etc/fonts/conf.d</include>\n"
			   "</fontconfig>\n";
		ChildProcess scan("/bin/sh", {"FONTCONFIG_FILE=" + FontConfig()},
			{"-c", "fc-list >/dev/null"});
		ASSERT_EQ(scan.Wait(kLimit), 0) << "fc-list failed";
	}

	std::unique_ptr<ChildProcess> Start(const char* scaleFactor = "1")
	{
		return std::make_unique<ChildProcess>(UPTRAQ_PATH,
			std::vector<std::string>{x.Variable(), "QT_QPA_PLATFORM=xcb", "TZ=UTC",
				"FONTCONFIG_FILE=" + FontConfig(), std::string("QT_SCALE_FACTOR=") + scaleFactor});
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

TEST_F(Viewer, AStartOpensEveryWindowAtItsSavedFrameAndTheFileMenuQuits)
{
	auto viewer = Start();
	ASSERT_TRUE(WaitFor([&] { return AllShown(); })) << x.Run("xwininfo -root -children");
	for (const Slot& slot : kSlots) {
		XWindow window = x.Find(slot.title);
		EXPECT_TRUE(StandsAt(window, slot.defaultFrame))
			<< slot.title << " at " << window.width << "x" << window.height << "+" << window.x
			<< "+" << window.y;
	}
	EXPECT_EQ(TopTitle(), "crashes per kernel") << "opened in slot order, the last on top";
	// The desktop entry's StartupWMClass, so that desktops group the
	// windows under Uptraq's entry and icon.
	EXPECT_NE(x.Run("xprop -id " + x.Find("Logfile").id + " WM_CLASS").find("\"uptraq\""),
		std::string::npos);
	EXPECT_EQ(ReadBytes(env.SettingsPath()), SettingsOf(Defaults())) << "written at Quit only";

	// Click "File" in the first window's menu bar; in the menu that opens,
	// pick the last item.
	XWindow first = x.Find("hours per day (1 week)");
	size_t before = x.Windows().size();
	x.Run("xdotool mousemove --sync " + std::to_string(first.x + 15) + " "
		+ std::to_string(first.y + 8) + " click 1");
	ASSERT_TRUE(WaitFor([&] { return x.Windows().size() > before; })) << "no menu opened";
	x.Run("xdotool key Up key Return");
	EXPECT_EQ(viewer->Wait(kLimit), 0);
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
	ASSERT_EQ(first->Wait(kLimit), 0);
	SlotFrames expected = Defaults();
	expected[1] = BRect(500, 400, 840, 550);
	EXPECT_EQ(Saved(), expected);

	auto second = Start();
	ASSERT_TRUE(WaitFor([&] { return AllShown(); }));
	for (int32 k = 0; k < kWindowSlotCount; k++)
		EXPECT_TRUE(StandsAt(x.Find(kSlots[k].title), expected[k])) << kSlots[k].title;
	x.Type(x.Find("endless day"), "ctrl+q");
	EXPECT_EQ(second->Wait(kLimit), 0);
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
			+ pixels(a.frame.Height() + 1) + " windowmove --sync " + id + " " + pixels(a.frame.left)
			+ " " + pixels(a.frame.top));
		ASSERT_TRUE(WaitFor([&] { return StandsAt(x.Find(kSlots[a.slot].title), a.frame); }))
			<< kSlots[a.slot].title;
		expected[a.slot] = a.frame;
	}
	x.Type(x.Find("Logfile"), "ctrl+q");
	ASSERT_EQ(first->Wait(kLimit), 0);
	EXPECT_EQ(Saved(), expected);

	auto second = Start();
	ASSERT_TRUE(WaitFor([&] { return AllShown(); }));
	for (int32 k = 0; k < kWindowSlotCount; k++)
		EXPECT_TRUE(StandsAt(x.Find(kSlots[k].title), expected[k])) << kSlots[k].title;
	x.Type(x.Find("Logfile"), "ctrl+q");
	EXPECT_EQ(second->Wait(kLimit), 0);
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
	ASSERT_EQ(viewer->Wait(kLimit), 0);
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
	EXPECT_EQ(viewer->Wait(kLimit), 0);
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
	ASSERT_EQ(first->Wait(kLimit), 0);
	EXPECT_EQ(Saved(), expected);

	auto second = Start();
	ASSERT_TRUE(WaitFor([&] { return AllShown(); }));
	for (const auto& move : moves) {
		EXPECT_TRUE(StandsAt(x.Find(kSlots[move.slot].title), expected[move.slot]))
			<< kSlots[move.slot].title;
	}
	x.Type(x.Find("endless day"), "ctrl+q");
	EXPECT_EQ(second->Wait(kLimit), 0);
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
	EXPECT_EQ(viewer->Wait(kLimit), 0);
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
	EXPECT_EQ(viewer->Wait(kLimit), 0);
	EXPECT_EQ(Saved(), Defaults());
}

TEST_F(Viewer, ASecondStartBringsTheRunningViewerToTheFrontAndExits)
{
	auto viewer = Start();
	ASSERT_TRUE(WaitFor([&] { return AllShown(); }));
	// Another program's window over the whole screen.
	ChildProcess cover("/usr/bin/xmessage", {x.Variable()},
		{"-geometry", "1280x1024+0+0", "-name", "cover", "cover"},
		{"/dev/null", "/dev/null", "/dev/null"});
	ASSERT_TRUE(
		WaitFor([&] { return !x.Windows().empty() && x.Windows().front().title == "cover"; }));

	auto second = Start();
	EXPECT_EQ(second->Wait(kLimit), 0);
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
	EXPECT_EQ(viewer->Wait(kLimit), 0) << "a termination signal quits as the menu does";
	EXPECT_EQ(Saved(), Defaults());
}

std::string TextOf(const std::string& path)
{
	std::ifstream file(path);
	std::stringstream text;
	text << file.rdbuf();
	return text.str();
}

bool IsRegularFile(const std::string& path)
{
	struct stat info {};
	return lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Frames unlike the defaults, all on the 1280x1024 screen.
SlotFrames Moved()
{
	SlotFrames frames;
	for (int32 k = 0; k < kWindowSlotCount; k++)
		frames[k] = BRect(600 + 10 * k, 500 + 10 * k, 900 + 10 * k, 650 + 10 * k);
	return frames;
}

class ViewerBadInput : public Viewer {
protected:
	// How the run ends.
	enum class Ending {
		NoWindows,       // the program ends by itself before any window
		Quit,            // the user quits once the windows are shown
		DismissThenQuit, // an alert first, dismissed with Return
	};

	struct Case {
		const char* name;
		std::function<void()> prepare;
		// Run before the program: "env -u ..." or strace.
		std::vector<std::string> wrapper;
		Ending ending;
		int exitStatus;
		// A line its standard error holds, or, with onlyLine, all it holds;
		// empty: standard error stays empty.
		std::string message;
		bool onlyLine;
		// The frames the windows stand at, when they open.
		std::function<SlotFrames()> shownAt;
		std::function<void()> afterwards;
	};

	// The program with its standard error kept in a file, under wrapper.
	std::unique_ptr<ChildProcess> StartWrapped(const std::vector<std::string>& wrapper)
	{
		std::vector<std::string> arguments
			= {"-c", "err=$1; shift; exec \"$@\" 2>\"$err\"", "sh", ErrPath()};
		arguments.insert(arguments.end(), wrapper.begin(), wrapper.end());
		arguments.push_back(UPTRAQ_PATH);
		std::vector<std::string> environment
			= {x.Variable(), "QT_QPA_PLATFORM=xcb", "TZ=UTC", "FONTCONFIG_FILE=" + FontConfig()};
		if (Traced(wrapper))
			environment.push_back(TracedSanitizerOptions());
		return std::make_unique<ChildProcess>("/bin/sh", environment, arguments);
	}

	// Runs the program under strace, which kills it with SIGKILL at its first
	// call of syscall. The viewer calls fsync and renameat only to save its
	// settings (its fonts' cache is made before it starts); were there
	// another call, the kill would come before the windows open and the row
	// would fail.
	static std::vector<std::string> KilledAt(const std::string& syscall)
	{
		return {"strace", "-f", "-qq", "-o", "/dev/null", "-e", "trace=" + syscall, "-e",
			"inject=" + syscall + ":signal=KILL"};
	}

	static bool Traced(const std::vector<std::string>& wrapper)
	{
		return !wrapper.empty() && wrapper.front() == "strace";
	}

	std::string ErrPath() const { return env.Dir().File("stderr"); }

	void RunCase(const Case& c)
	{
		SCOPED_TRACE(c.name);
		c.prepare();
		auto viewer = StartWrapped(c.wrapper);
		// A traced program still stops for strace, and starts slower.
		const std::chrono::milliseconds limit = Traced(c.wrapper) ? 4 * kLimit : kLimit;
		if (c.ending == Ending::DismissThenQuit) {
			ASSERT_TRUE(WaitFor([&] { return Shown("Uptraq"); }, limit)) << "no alert";
			EXPECT_TRUE(ViewerWindows().empty()) << "the charts open after the alert";
			x.Type(x.Find("Uptraq"), "Return");
		}
		if (c.ending != Ending::NoWindows) {
			ASSERT_TRUE(WaitFor([&] { return AllShown(); }, limit)) << TextOf(ErrPath());
			const SlotFrames at = c.shownAt();
			for (int32 k = 0; k < kWindowSlotCount; k++)
				EXPECT_TRUE(StandsAt(x.Find(kSlots[k].title), at[k])) << kSlots[k].title;
			x.Type(x.Find("Logfile"), "ctrl+q");
		}
		EXPECT_EQ(viewer->Wait(limit), c.exitStatus);
		const std::string err = TextOf(ErrPath());
		if (c.message.empty())
			EXPECT_EQ(err, "");
		else if (c.onlyLine)
			EXPECT_EQ(err, c.message + "\n");
		else
			EXPECT_NE(("\n" + err).find("\n" + c.message + "\n"), std::string::npos) << err;
		c.afterwards();
		unlink(ErrPath().c_str());
		EXPECT_TRUE(WaitFor([&] { return ViewerWindows().empty(); })) << "windows left";
	}
};

TEST_F(ViewerBadInput, FailsClearlyAndLosesNothing)
{
	const std::string settings = env.SettingsPath();
	const std::string config = env.Dir().File("config");
	const std::string log = env.LogPath();
	const std::string noLog
		= "uptraq: no log at " + log + " (the recording service uptraqd may not be running)";
	auto keepsLog = [&] { EXPECT_EQ(ReadBytes(env.LogPath()).size(), 61 * 8u); };
	auto savedDefaults = [&] {
		EXPECT_TRUE(IsRegularFile(settings));
		EXPECT_EQ(Saved(), Defaults());
		keepsLog();
	};
	SlotFrames damaged = Moved();
	damaged[1] = BRect(200, 200, 200.001f, 400); // a thousandth of a pixel wide
	damaged[3] = BRect(5000, 100, 5300, 300);    // right of the screen
	damaged[6] = BRect(100, -900, 300, -600);    // above it
	auto damagedShown = [&] {
		SlotFrames frames = Moved();
		for (int32 k : {1, 3, 6})
			frames[k] = kSlots[k].defaultFrame;
		return frames;
	};

	auto oldSettingsWhole = [&] {
		EXPECT_EQ(ReadBytes(settings), SettingsOf(Moved()));
		// Beside it, the temporary file the kill left.
		std::vector<std::string> entries = DirectoryEntries(config);
		EXPECT_EQ(entries.size(), 2u);
		for (const std::string& entry : entries)
			EXPECT_TRUE(entry == "Uptraq_settings" || entry.rfind(".Uptraq_settings.", 0) == 0)
				<< entry;
	};

	const Case cases[] = {
		{"a FIFO as the settings file: read as none, replaced at the end",
			[&] {
				ASSERT_EQ(unlink(settings.c_str()), 0);
				ASSERT_EQ(mkfifo(settings.c_str(), 0600), 0);
			},
			{}, Ending::Quit, 0, "", false, Defaults, savedDefaults},
		{"tiny and off-screen frames: their windows open at the defaults",
			[&] { WriteBytes(settings, SettingsOf(damaged)); }, {}, Ending::Quit, 0, "", false,
			damagedShown, [&] { EXPECT_EQ(Saved(), damagedShown()); }},
		{"killed once the new settings are written, before they replace the old",
			[&] { WriteBytes(settings, SettingsOf(Moved())); }, KilledAt("fsync"), Ending::Quit,
			128 + SIGKILL, "", false, Moved, oldSettingsWhole},
		{"killed as the new settings replace the old",
			[&] { WriteBytes(settings, SettingsOf(Moved())); }, KilledAt("renameat"), Ending::Quit,
			128 + SIGKILL, "", false, Moved, oldSettingsWhole},
		{"a log larger than 64 MiB: an alert, then empty charts",
			[&] { ASSERT_EQ(truncate(log.c_str(), (off_t{64} << 20) + 8), 0); }, {},
			Ending::DismissThenQuit, 0,
			"uptraq: the log " + log
				+ " is larger than 64 MiB and is not loaded: it is damaged "
				  "or not a log",
			false, Defaults,
			[&] {
				EXPECT_EQ(ReadBytes(env.LogPath()).size(), (size_t{64} << 20) + 8);
				EXPECT_EQ(Saved(), Defaults());
			}},
		{"the boot facts in the log's place: an alert, then empty charts",
			[&] {
				const std::string line = "{\"boot\":946717200,\"kernel\":\"6.1.0-18-amd64\"}\n";
				WriteBytes(log, std::vector<uint8>(line.begin(), line.end()));
			},
			{}, Ending::DismissThenQuit, 0,
			"uptraq: " + log + " is not an Uptraq log: record 1 has kind 111", false, Defaults,
			[&] { EXPECT_EQ(Saved(), Defaults()); }},
		{"no log: said on standard error, the charts stay empty",
			[&] { ASSERT_EQ(unlink(log.c_str()), 0); }, {}, Ending::Quit, 0, noLog, false, Defaults,
			[&] {
				EXPECT_FALSE(FileExists(log)) << "the viewer never creates the log";
				EXPECT_TRUE(IsRegularFile(settings));
			}},
		{"no display: one line, exit 1, nothing written", [&] {},
			{"env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY"}, Ending::NoWindows, 1,
			"uptraq: cannot open a display: DISPLAY is not set", true, Defaults,
			[&] {
				EXPECT_EQ(ReadBytes(settings), SettingsOf(Defaults()));
				keepsLog();
			}},
	};
	for (const Case& c : cases) {
		RunCase(c);
		unlink(settings.c_str());
		for (const std::string& entry : DirectoryEntries(config))
			unlink((config + "/" + entry).c_str());
		WriteBytes(log, std::vector<uint8>());
		SetUp();
	}
}

// Given the alert that the log cannot be loaded, up before the windows,
// each termination signal ends it and the program as the menu would.
TEST_F(ViewerBadInput, ATerminationSignalEndsTheLoadAlertAndTheProgram)
{
	for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
		SCOPED_TRACE(strsignal(signal));
		ASSERT_EQ(truncate(env.LogPath().c_str(), (off_t{64} << 20) + 8), 0);
		auto viewer = StartWrapped({});
		ASSERT_TRUE(WaitFor([&] { return Shown("Uptraq"); })) << "no alert";
		viewer->Signal(signal);
		EXPECT_EQ(viewer->Wait(), 0);
		EXPECT_EQ(ReadBytes(env.LogPath()).size(), (size_t{64} << 20) + 8);
		EXPECT_TRUE(WaitFor([&] { return ViewerWindows().empty() && !Shown("Uptraq"); }));
		unlink(ErrPath().c_str());
	}
}

// A log given to show that cannot be read ends the start before any window,
// with one line naming it.
TEST(ViewerWithoutDisplay, ALogThatCannotBeReadIsABadArgument)
{
	IsolatedEnvironment env;
	const std::string missing = env.Dir().File("no-such.log");
	ChildProcess viewer("/bin/sh", {"DISPLAY=", "QT_QPA_PLATFORM=xcb"},
		{"-c", "exec \"$0\" --log \"$1\" 2>\"$2\"", UPTRAQ_PATH, missing, env.Dir().File("err")});
	EXPECT_EQ(viewer.Wait(), 2);
	EXPECT_EQ(TextOf(env.Dir().File("err")),
		"uptraq: cannot read the log " + missing + ": No such file or directory\n");
}

TEST(ViewerWithoutDisplay, HelpAndVersionNeedNone)
{
	IsolatedEnvironment env;
	for (const char* option : {"--help", "--version"}) {
		ChildProcess viewer("/bin/sh", {"DISPLAY=", "QT_QPA_PLATFORM=xcb"},
			{"-c", std::string("exec \"$0\" ") + option + " >\"$1\"", UPTRAQ_PATH,
				env.Dir().File("out")});
		EXPECT_EQ(viewer.Wait(), 0) << option;
		const std::string out = TextOf(env.Dir().File("out"));
		EXPECT_EQ(out.rfind(option == std::string("--help") ? "Usage: uptraq" : "uptraq ", 0), 0u)
			<< out;
	}
}

// The sample log of the Viewer tests: a few weeks of runs, some crashed,
// and the one in progress.
std::vector<uint8> SampleLog()
{
	std::vector<RecordSpec> records;
	for (int32 day = 0; day < 30; day++) {
		int32 start = 946717200 + day * 86400;
		records.push_back({start, LOG_START});
		records.push_back({start + 28800 + day * 60, day % 7 == 3 ? LOG_CRASH : LOG_SHUTDOWN});
	}
	records.push_back({946717200 + 30 * 86400, LOG_START});
	return LogBytes(records);
}

// The real viewer on a bare X server and under openbox.
class ViewerOnDesktop : public testing::TestWithParam<XServer::Manager> {
protected:
	void SetUp() override
	{
		ASSERT_FALSE(x.Display().empty()) << "Xvfb (or openbox) did not start";
		WriteBytes(env.LogPath(), SampleLog());
	}

	std::unique_ptr<ChildProcess> Start(const XServer& on, std::vector<std::string> arguments = {},
		const std::string& errors = "/dev/null")
	{
		arguments.insert(arguments.begin(),
			{"-c", "exec \"$0\" \"$@\" 2>\"$ERRORS\"", UPTRAQ_PATH});
		return std::make_unique<ChildProcess>("/bin/sh",
			std::vector<std::string>{on.Variable(), "QT_QPA_PLATFORM=xcb", "TZ=UTC",
				"ERRORS=" + errors},
			arguments);
	}

	static std::vector<XWindow> ViewerWindowsOn(const XServer& on)
	{
		std::vector<XWindow> windows;
		for (const XWindow& window : on.Windows()) {
			if (IsViewerTitle(window.title))
				windows.push_back(window);
		}
		return windows;
	}

	// The window's frame on the screen, the window manager's decoration
	// included.
	static BRect OuterFrame(const XServer& on, const XWindow& window)
	{
		const std::string info = on.Run("xwininfo -frame -id " + window.id);
		int left = 0;
		int top = 0;
		int width = 0;
		int height = 0;
		auto field = [&info](const char* name, int* value) {
			const size_t at = info.find(name);
			return at != std::string::npos
				&& std::sscanf(info.c_str() + at + std::strlen(name), "%d", value) == 1;
		};
		if (!field("Absolute upper-left X:", &left) || !field("Absolute upper-left Y:", &top)
			|| !field("Width:", &width) || !field("Height:", &height))
			return BRect();
		return BRect(left, top, left + width - 1, top + height - 1);
	}

	static bool TiledReadably(const XServer& x);

	IsolatedEnvironment env;
	XServer x{GetParam()};
};

// Whether the ten windows are tiled over the screen: no two overlap,
// decoration included, and each shows at least 300x200, enough for its
// title.
bool ViewerOnDesktop::TiledReadably(const XServer& x)
{
	{
		std::vector<XWindow> windows = ViewerWindowsOn(x);
		if (windows.size() != kWindowSlotCount)
			return false;
		std::vector<BRect> outer;
		for (const XWindow& window : windows) {
			if (window.width < 300 || window.height < 200)
				return false;
			outer.push_back(OuterFrame(x, window));
			if (!outer.back().IsValid() || outer.back().left < 0 || outer.back().top < 0
				|| outer.back().right > 1279 || outer.back().bottom > 1023)
				return false;
		}
		for (size_t a = 0; a < outer.size(); a++) {
			for (size_t b = a + 1; b < outer.size(); b++) {
				if ((outer[a] & outer[b]).IsValid())
					return false;
			}
		}
		return true;
	}
}

// "Arrange windows" (Ctrl+Shift+T) tiles the ten windows over the screen;
// the settings wait for Quit.
TEST_P(ViewerOnDesktop, ArrangeWindowsTilesThemReadablyWithoutOverlap)
{
	auto viewer = Start(x);
	ASSERT_TRUE(WaitFor([&] { return ViewerWindowsOn(x).size() == kWindowSlotCount; },
		std::chrono::seconds(60)));
	x.Type(x.Find("Logfile"), "ctrl+shift+t");
	EXPECT_TRUE(WaitFor([&] { return TiledReadably(x); }, std::chrono::seconds(60)))
		<< x.Run("xwininfo -root -tree");
	EXPECT_FALSE(FileExists(env.SettingsPath())) << "the settings are written at Quit";
	viewer->Signal(SIGTERM);
	EXPECT_EQ(viewer->Wait(std::chrono::seconds(60)), 0);
	EXPECT_TRUE(FileExists(env.SettingsPath()));
}

// Given no settings file, the first start opens the windows tiled as
// "Arrange windows" tiles them, without a key pressed; Quit writes them.
TEST_P(ViewerOnDesktop, TheFirstStartOpensTheWindowsTiledReadably)
{
	ASSERT_FALSE(FileExists(env.SettingsPath()));
	auto viewer = Start(x);
	EXPECT_TRUE(WaitFor([&] { return TiledReadably(x); }, std::chrono::seconds(60)))
		<< x.Run("xwininfo -root -tree");
	EXPECT_FALSE(FileExists(env.SettingsPath())) << "the settings are written at Quit";
	viewer->Signal(SIGTERM);
	EXPECT_EQ(viewer->Wait(std::chrono::seconds(60)), 0);
	EXPECT_TRUE(FileExists(env.SettingsPath()));
}

// The pointer resting on the crash bar of "shutdown reasons", while another
// window is the active one, shows a tooltip beside it.
TEST_P(ViewerOnDesktop, ABarShowsItsTooltipWhereThePointerRests)
{
	auto viewer = Start(x);
	ASSERT_TRUE(WaitFor([&] { return ViewerWindowsOn(x).size() == kWindowSlotCount; },
		std::chrono::seconds(60)));
	x.Type(x.Find("Logfile"), "ctrl+shift+t");
	// Arranged: "shutdown reasons" is no longer 200 wide.
	ASSERT_TRUE(
		WaitFor([&] { return x.Find("shutdown reasons").width > 300; }, std::chrono::seconds(60)));
	const XWindow reasons = x.Find("shutdown reasons");
	const int left = reasons.x + reasons.width / 4;
	const int top = reasons.y + reasons.height - 36;
	x.Run("xdotool mousemove --sync " + std::to_string(left) + " " + std::to_string(top));
	// Qt's tooltip: a window of the program's own, without a title of the
	// viewer's, just below the pointer.
	auto tooltip = [&] {
		for (const XWindow& window : x.Windows()) {
			if (!IsViewerTitle(window.title) && window.title == "uptraq"
				&& std::abs(window.y - top) < 60 && std::abs(window.x - left) < 60)
				return true;
		}
		return false;
	};
	EXPECT_TRUE(WaitFor(tooltip, std::chrono::seconds(60))) << x.Run("xwininfo -root -children");
	viewer->Signal(SIGTERM);
	EXPECT_EQ(viewer->Wait(std::chrono::seconds(60)), 0);
}

// Single launch per display and log: a start on another display, or for
// another log, opens its own windows; one for the same display and log
// brings the running viewer's windows forward, says so in one line and ends.
TEST_P(ViewerOnDesktop, ASecondStartIsSinglePerDisplayAndLog)
{
	auto viewer = Start(x);
	ASSERT_TRUE(WaitFor([&] { return ViewerWindowsOn(x).size() == kWindowSlotCount; },
		std::chrono::seconds(60)));

	XServer other(GetParam());
	ASSERT_FALSE(other.Display().empty());
	auto elsewhere = Start(other);
	EXPECT_TRUE(WaitFor([&] { return ViewerWindowsOn(other).size() == kWindowSlotCount; },
		std::chrono::seconds(60)))
		<< "another display: windows of its own";
	EXPECT_TRUE(elsewhere->Running());

	const std::string copy = env.Dir().File("copy.log");
	WriteBytes(copy, SampleLog());
	auto anotherLog = Start(x, {"--log", copy});
	EXPECT_TRUE(WaitFor([&] { return ViewerWindowsOn(x).size() == 2 * kWindowSlotCount; },
		std::chrono::seconds(60)))
		<< "another log: windows of its own";

	const std::string said = env.Dir().File("second.err");
	auto second = Start(x, {}, said);
	EXPECT_EQ(second->Wait(std::chrono::seconds(60)), 0);
	const std::string text = TextOf(said);
	EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
	EXPECT_EQ(text.rfind("uptraq: already running on DISPLAY=" + x.Display() + " for "
					  + env.LogPath() + ";",
				  0),
		0u)
		<< text;
	EXPECT_EQ(ViewerWindowsOn(x).size(), 2 * kWindowSlotCount) << "no third set";
	EXPECT_TRUE(viewer->Running());

	for (ChildProcess* running : {viewer.get(), elsewhere.get(), anotherLog.get()}) {
		running->Signal(SIGTERM);
		EXPECT_EQ(running->Wait(std::chrono::seconds(60)), 0);
	}
}

INSTANTIATE_TEST_SUITE_P(, ViewerOnDesktop,
	testing::Values(XServer::Manager::None, XServer::Manager::Openbox),
	[](const testing::TestParamInfo<XServer::Manager>& info) {
		return info.param == XServer::Manager::None ? std::string("BareX") : std::string("Openbox");
	});

} // namespace
