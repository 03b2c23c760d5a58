// A KobboApp of its own for each test, in an isolated home with a sample log
// and a fixed present, driven by handling its queue and Qt's events in turn.
#pragma once

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "ApplicationAccess.h"
#include "FixedTime.h"
#include "KitTesting.h"
#include "KobboApp.h"
#include "ListView.h"
#include "LogWin.h"
#include "Settings.h"
#include "TempDir.h"
#include "Window.h"
#include "WindowSlots.h"
#include "myLogfile.h"

class ViewerApp : public testing::Test {
protected:
	// Three entries: a clean run, a crash, and the run in progress since
	// 10:00, two hours before the present.
	static constexpr time_t kPresent = 947505600; // 2000-01-10 12:00:00 UTC

	void SetUp() override
	{
		test_clock::SetPresent(kPresent);
		WriteBytes(env.LogPath(),
			LogBytes({
				{946713600, LOG_START}, {946746000, LOG_SHUTDOWN}, // 01.01. 08:00 to 17:00
				{946803600, LOG_START}, {946814400, LOG_CRASH},    // 02.01. 09:00 to 12:00
				{947498400, LOG_START},                            // 10.01. 10:00, running
			}));
		// The frames an earlier run left: the defaults. A test of the first
		// start removes the file.
		SaveSettings(DefaultFrames());
	}

	void TearDown() override
	{
		Stop();
		test_clock::Release();
	}

	// Starts the viewer and lets it open its windows.
	KobboApp& Start()
	{
		app = std::make_unique<KobboApp>();
		Settle();
		return *app;
	}

	// Quits the application if it still runs and destroys it, which saves
	// the frames.
	void Stop()
	{
		if (app == nullptr)
			return;
		if (!Quitted()) {
			app->PostMessage(B_QUIT_REQUESTED);
			Settle();
		}
		app.reset();
	}

	bool Quitted() const { return kit::ApplicationAccess::Loop(app.get()).IsDone(); }

	// Handles queued messages and Qt's events until neither has work left.
	static void Settle() { kit::testing::ProcessPendingEvents(); }

	// Closes window as its close button does.
	static void CloseByUser(BWindow* window) { kit::testing::CloseByUser(window); }

	SlotFrames SlotFramesNow() const
	{
		SlotFrames frames;
		for (int32 k = 0; k < kWindowSlotCount; k++)
			frames[k] = app->Slot(k).frame;
		return frames;
	}

	// The frames in the settings file, or unset frames where it holds none.
	SlotFrames SavedFrames() const
	{
		std::vector<uint8> bytes = ReadBytes(env.SettingsPath());
		SlotFrames frames;
		for (size_t k = 0; k < frames.size() && (k + 1) * kFrameRecordSize <= bytes.size(); k++)
			frames[k] = DecodeFrame(bytes.data() + k * kFrameRecordSize);
		return frames;
	}

	void SaveSettings(const SlotFrames& frames) const
	{
		std::vector<uint8> bytes(kSettingsFileSize);
		for (size_t k = 0; k < frames.size(); k++)
			EncodeFrame(frames[k], bytes.data() + k * kFrameRecordSize);
		WriteBytes(env.SettingsPath(), bytes);
	}

	IsolatedEnvironment env;
	std::unique_ptr<KobboApp> app;
};

// The texts of a text window's list, as shown.
inline std::vector<std::string> ShownLines(const BWindow* window)
{
	std::vector<std::string> lines;
	const BListView* list = TextListOf(window);
	for (int32 i = 0; list != nullptr && i < list->CountItems(); i++)
		lines.push_back(list->ItemAt(i)->DisplayText());
	return lines;
}
