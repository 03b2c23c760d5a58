// What the window tests share: the application object of the test binary,
// which records what is posted to it, and a window holding one chart.
#pragma once

#include <Application.h>
#include <ScrollView.h>
#include <Window.h>
#include <vector>

#include "StatistikView.h"

// The test binary's be_app (OffscreenPlatform.cpp). It keeps every message
// posted to it and acts on none, so "Quit Uptraq" does not end the tests.
class RecordingApp : public BApplication {
public:
	RecordingApp();
	void DispatchMessage(BMessage* message) override;

	// Handles what is queued, then hands out and forgets what arrived.
	std::vector<BMessage> TakeMessages();

private:
	std::vector<BMessage> fMessages;
};

RecordingApp& TheApp();

// A window whose content is one chart in a scroll view with a horizontal
// scroll bar, as in the chart windows but without a menu bar: the chart
// fills the window down to the scroll bar.
class ChartWindow : public BWindow {
public:
	ChartWindow(BRect frame, int32 columns, int32 mode = DISP_NUMBER, float rotation = 0);

	StatistikView* Chart() const { return fChart; }
	BScrollBar* HorizontalBar() const { return fScroller->ScrollBar(B_HORIZONTAL); }

private:
	StatistikView* fChart;
	BScrollView* fScroller;
};

// The label height the chart computes from the default font.
int32 DefaultLabelHeight();
