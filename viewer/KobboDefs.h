// What the viewer's modules share: the message codes that the menu bar sends
// and the application handles, the closing message every window sends, and
// the window kinds that name the viewer's window classes.
#pragma once

#include <Application.h>
#include <Message.h>
#include <Rect.h>
#include <SupportDefs.h>

#include "ChartSlots.h"

// Open messages of the "Window" menu: each opens its window, or brings it to
// the front when it is open.
enum : uint32 {
	MSG_OPEN_HOURS_WEEK = 'ophw',
	MSG_OPEN_HOURS_YEAR = 'ophy',
	MSG_OPEN_SHUTDOWN_REASONS = 'opsd',
	MSG_OPEN_MINUTES_DAY = 'opmh',
	MSG_OPEN_LOGFILE = 'oplg',
	MSG_OPEN_AVERAGE_RUNTIME = 'opar',
	MSG_OPEN_AVERAGE_UPTIME = 'opau',
	MSG_OPEN_ENDLESS_DAY = 'oped',
	MSG_OPEN_ENDLESS_WEEK = 'opew',
	MSG_OPEN_ENDLESS_MONTH = 'opem',
};

// Posted to be_app by a window's QuitRequested: the int32 "kind" of the
// window and its BRect "pos", the frame it had when it closed.
enum : uint32 { MSG_WINDOW_CLOSED = 'wcls' };
inline constexpr const char* kClosedKindField = "kind";
inline constexpr const char* kClosedFrameField = "pos";

// What every window's QuitRequested does: tells the application that the
// window of kind closes, standing at frame.
inline void PostWindowClosed(int32 kind, BRect frame)
{
	if (be_app == nullptr)
		return;
	BMessage message(MSG_WINDOW_CLOSED);
	message.AddInt32(kClosedKindField, kind);
	message.AddRect(kClosedFrameField, frame);
	be_app->PostMessage(&message);
}
