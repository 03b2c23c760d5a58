// The screens a window can be shown on, and the room the window manager's
// decoration takes around a window. Not part of the application API.
#pragma once

#include <vector>

#include "Rect.h"

namespace kit {

// The frame of every screen of the display, in screen coordinates; empty when
// the display names none. The primary screen comes first.
std::vector<BRect> screen_frames();

// The part of each screen that windows may take (its frame less the panels
// and docks the desktop keeps, as the desktop tells), in the order of
// screen_frames().
std::vector<BRect> available_screen_frames();

// The widths the decoration adds to each side of a window's content (its
// frame, as BWindow::Frame() answers): the title bar above, the frame's
// edges.
struct window_decoration {
	float left = 0;
	float top = 0;
	float right = 0;
	float bottom = 0;
};

// The decoration as the window manager drew it around the windows shown
// now: the widest on each side. While no window is shown the kit assumes
// kAssumedDecoration, wide enough for the title bars and edges of the
// common window managers, so that windows placed by it do not overlap.
// Without a window manager (a bare X server) a shown window has none, and
// the answer is 0 on every side; so it is, too,
// in the moment after a window's first Show() before the window manager has
// framed it: ask once the windows have been on the screen (as a menu
// command does).
window_decoration current_window_decoration();

constexpr window_decoration kAssumedDecoration = {6, 32, 6, 6};

} // namespace kit
