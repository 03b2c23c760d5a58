// What the viewer's modules share: the message codes that the menu bar sends
// and the application handles, and the closing message every window sends;
// the window kinds are the chart model's (ChartSlots.h).
#pragma once

#include <Application.h>
#include <Message.h>
#include <Rect.h>
#include <SupportDefs.h>

#include "ChartSlots.h"

// Open messages of the "Window" menu, one per window of the list: each
// opens its window, or brings it to the front when it is open.
#define UPTRAQ_OPEN_MESSAGE(kind, number, message, code, ...) message = code,
enum : uint32 { UPTRAQ_WINDOW_LIST(UPTRAQ_OPEN_MESSAGE) };
#undef UPTRAQ_OPEN_MESSAGE

// The "Window" menu's commands for all windows at once: tile the open ones
// over the screen, or put every window back at its default place.
enum : uint32 { MSG_ARRANGE_WINDOWS = 'arng', MSG_DEFAULT_PLACES = 'dflt' };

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
