// Constants of the interface kit: resizing modes, view flags, window types,
// orientations, border styles, alignments.
#pragma once

#include "GraphicsDefs.h"
#include "Rect.h"
#include "SupportDefs.h"

// Resizing modes: four rule nibbles, for the top, left, bottom and right edge
// (high to low). Each says what the edge keeps its distance to when the
// parent changes size: 1 the parent's top, 2 its left, 3 its bottom, 4 its
// right, 5 its centre. 0 keeps the edge where it is.
enum : uint32 {
	B_FOLLOW_NONE = 0,
	B_FOLLOW_LEFT = 0x0202,
	B_FOLLOW_RIGHT = 0x0404,
	B_FOLLOW_LEFT_RIGHT = 0x0204,
	B_FOLLOW_H_CENTER = 0x0505,
	B_FOLLOW_TOP = 0x1010,
	B_FOLLOW_BOTTOM = 0x3030,
	B_FOLLOW_TOP_BOTTOM = 0x1030,
	B_FOLLOW_V_CENTER = 0x5050,
	B_FOLLOW_ALL_SIDES = 0x1234, // 4660
	B_FOLLOW_ALL = B_FOLLOW_ALL_SIDES,
	B_FOLLOW_LEFT_TOP = B_FOLLOW_LEFT | B_FOLLOW_TOP, // 4626
};
static_assert((B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP_BOTTOM) == B_FOLLOW_ALL_SIDES);
static_assert(B_FOLLOW_LEFT_TOP == 4626 && (B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP) == 4628);

// View flags.
enum : uint32 {
	B_WILL_DRAW = 0x20000000,
	B_PULSE_NEEDED = 0x10000000,
	B_NAVIGABLE_JUMP = 0x08000000,
	B_FRAME_EVENTS = 0x04000000,
	B_NAVIGABLE = 0x02000000,
	B_FULL_UPDATE_ON_RESIZE = 0x80000000,
};

enum window_type {
	B_UNTYPED_WINDOW = 0,
	B_TITLED_WINDOW = 1,
	B_MODAL_WINDOW = 3,
	B_DOCUMENT_WINDOW = 11,
	B_BORDERED_WINDOW = 20,
	B_FLOATING_WINDOW = 21,
};

enum : uint32 { B_CURRENT_WORKSPACE = 0, B_ALL_WORKSPACES = 0xffffffff };

enum orientation { B_HORIZONTAL = 0, B_VERTICAL = 1 };

// 0 a plain one-pixel line, 1 a bevelled two-pixel frame, 2 none.
enum border_style { B_PLAIN_BORDER = 0, B_FANCY_BORDER = 1, B_NO_BORDER = 2 };

enum alignment { B_ALIGN_LEFT = 0, B_ALIGN_RIGHT = 1, B_ALIGN_CENTER = 2 };

// The thickness of the kit's scroll bars.
constexpr float B_H_SCROLL_BAR_HEIGHT = 14.0f;
constexpr float B_V_SCROLL_BAR_WIDTH = 14.0f;

// The platform's ordinary colours.
constexpr rgb_color B_PANEL_BACKGROUND_GREY = {216, 216, 216, 255};
