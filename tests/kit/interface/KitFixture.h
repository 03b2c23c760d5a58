// What the interface kit's tests share: an application object that records
// what reaches it, a fresh environment, and the host's event loop driven by
// hand.
#pragma once

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "Application.h"
#include "KitTesting.h"
#include "TempDir.h"
#include "View.h"
#include "Window.h"

// Keeps the messages it receives.
class RecordingApp : public BApplication {
public:
	RecordingApp();
	void MessageReceived(BMessage* message) override;
	void Pulse() override;

	std::vector<uint32> Codes() const;

	std::vector<BMessage> received;
	// Run for each message received, after it was recorded, and each pulse.
	std::function<void(BMessage*)> onMessage;
	std::function<void()> onPulse;
};

class KitTest : public testing::Test {
protected:
	KitTest();
	~KitTest() override;

	// Host events and the queue until both are idle.
	void Settle() { kit::testing::ProcessPendingEvents(); }

	IsolatedEnvironment env;
	std::unique_ptr<RecordingApp> app;
};

// A view that counts its hooks.
class SpyView : public BView {
public:
	SpyView(BRect frame, const char* name = nullptr, uint32 mode = B_FOLLOW_LEFT_TOP,
		uint32 flags = B_WILL_DRAW)
		: BView(frame, name, mode, flags)
	{
	}

	void AttachedToWindow() override;
	void FrameResized(float width, float height) override;
	void Draw(BRect updateRect) override;

	int draws = 0;
	int resizes = 0;
	BRect lastResize;
	BRect lastUpdate;
	// Names of views attached, in order, shared by a family of spies.
	std::vector<std::string>* attachOrder = nullptr;
};

// A window that counts how often it was asked to quit and can refuse.
class SpyWindow : public BWindow {
public:
	explicit SpyWindow(BRect frame = BRect(100, 100, 299, 199), const char* title = "spy")
		: BWindow(frame, title, B_TITLED_WINDOW, 0)
	{
	}

	bool QuitRequested() override;
	void MessageReceived(BMessage* message) override;

	int quitRequests = 0;
	std::vector<uint32> received;
	bool agree = true;
	// Runs inside QuitRequested(), before it answers.
	std::function<void()> onQuitRequested;
};
