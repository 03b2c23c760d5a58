// The window tests run on Qt's offscreen platform, with one application
// object for the whole binary.
#include <Font.h>
#include <cstdlib>
#include <gtest/gtest.h>

#include "EventQueue.h"
#include "ViewerTestSupport.h"

namespace {

// Before main(): the host application is made with the first window. Run by
// with_x_server.sh (UPTRAQ_TEST_ON_X set), the windows go to its X server.
const bool sOffscreen
	= setenv("QT_QPA_PLATFORM", std::getenv("UPTRAQ_TEST_ON_X") != nullptr ? "xcb" : "offscreen", 1)
	== 0;

const char kSignature[] = "application/x-vnd.qz-uptraq-test";

RecordingApp* sApp = nullptr;

class AppEnvironment : public testing::Environment {
public:
	void SetUp() override
	{
		ASSERT_TRUE(sOffscreen);
		sApp = new RecordingApp;
	}
	void TearDown() override
	{
		delete sApp;
		sApp = nullptr;
	}
};

testing::Environment* const sEnvironment = testing::AddGlobalTestEnvironment(new AppEnvironment);

} // namespace

RecordingApp::RecordingApp() : BApplication(kSignature)
{
}

void RecordingApp::DispatchMessage(BMessage* message)
{
	fMessages.push_back(*message);
}

std::vector<BMessage> RecordingApp::TakeMessages()
{
	while (kit::EventQueue::Default().DispatchPending()) {
	}
	std::vector<BMessage> taken;
	taken.swap(fMessages);
	return taken;
}

RecordingApp& TheApp()
{
	return *sApp;
}

ChartWindow::ChartWindow(BRect frame, int32 columns, int32 mode, float rotation)
	: BWindow(frame, "chart", B_TITLED_WINDOW, 0)
{
	const BRect bounds = frame.OffsetToCopy(B_ORIGIN);
	fChart = new StatistikView(BRect(0, 0, bounds.right, bounds.bottom - B_H_SCROLL_BAR_HEIGHT),
		"chart", columns, 1, B_FOLLOW_ALL);
	fChart->SetTextDisp(mode);
	fScroller = new BScrollView("scr", fChart, B_FOLLOW_ALL, 0, true, false, B_NO_BORDER);
	AddChild(fScroller);
	if (rotation != 0)
		fChart->SetTextRotation(rotation);
}

int32 DefaultLabelHeight()
{
	font_height height;
	BFont().GetHeight(&height);
	return static_cast<int32>(height.ascent + height.descent);
}
