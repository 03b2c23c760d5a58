// "Arrange windows": the grid of frames that TileWindows lays over a
// screen's available area.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "WindowTiling.h"

namespace {

// Checks TileWindows in two ways. One test asserts properties for each count from one to ten:
// frames stay in the area, stay apart and stay readable. The other pins exact frames as text, then
// tries no windows, no area and too little area. TileWindows returns content frames, so the first
// test adds the decoration back before comparing places, while it measures the least size on the
// content alone.
constexpr kit::window_decoration kNone = {0, 0, 0, 0};
// Takes 1 + 1 pixels of width and 23 + 5 of height, so a 1280x1024 area leaves 1278x996 of
// content.
constexpr kit::window_decoration kOpenbox = {1, 23, 1, 5};

bool Inside(BRect inner, BRect outer)
{
	return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right
		&& inner.bottom <= outer.bottom;
}

BRect Decorated(BRect content, kit::window_decoration decoration)
{
	return BRect(content.left - decoration.left, content.top - decoration.top,
		content.right + decoration.right, content.bottom + decoration.bottom);
}

// BRect edges are inclusive, hence the + 1: from 0 to 639 is 640 pixels.
std::string Text(BRect r)
{
	return std::to_string(static_cast<int>(r.left)) + "," + std::to_string(static_cast<int>(r.top))
		+ " " + std::to_string(static_cast<int>(r.Width() + 1)) + "x"
		+ std::to_string(static_cast<int>(r.Height() + 1));
}

// Given up to ten windows on a 1280x1024 screen, with or without a panel
// and a window manager's decoration: every window, decoration included,
// lies inside the area, no two overlap, and each shows at least 300x200.
TEST(WindowTiling, UpToTenWindowsFitReadablyWithoutOverlapping)
{
	struct Case {
		const char* name;
		BRect area;
		kit::window_decoration decoration;
	} cases[] = {
		{"no window manager", BRect(0, 0, 1279, 1023), kNone},
		{"openbox's decoration", BRect(0, 0, 1279, 1023), kOpenbox},
		{"the decoration the kit assumes", BRect(0, 0, 1279, 1023), kit::kAssumedDecoration},
		{"a panel at the top, on a second screen", BRect(1280, 30, 2559, 1023),
			kit::kAssumedDecoration},
	};
	for (const Case& c : cases) {
		for (int count = 1; count <= 10; count++) {
			SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(count) + " windows");
			const std::vector<BRect> frames = TileWindows(count, c.area, c.decoration);
			// The loops below visit just the frames returned, so without this check too few frames
			// would pass.
			ASSERT_EQ(frames.size(), static_cast<size_t>(count));
			for (size_t i = 0; i < frames.size(); i++) {
				const BRect outer = Decorated(frames[i], c.decoration);
				EXPECT_TRUE(Inside(outer, c.area)) << Text(outer);
				EXPECT_GE(frames[i].Width() + 1, 300) << Text(frames[i]);
				EXPECT_GE(frames[i].Height() + 1, 200) << Text(frames[i]);
				// Compares each pair once. Intersects counts a shared edge coordinate as overlap,
				// so neighbours have to end at 639 and start at 640.
				for (size_t j = 0; j < i; j++) {
					EXPECT_FALSE(outer.Intersects(Decorated(frames[j], c.decoration)))
						<< Text(outer) << " and " << Text(frames[j]);
				}
			}
		}
	}
}

// Column edges fall on whole pixels: three columns of 1280 start at 0, 426 and 853, which makes
// them 426, 427 and 427 wide with nothing left over.
TEST(WindowTiling, GridsFillTheAreaRowByRow)
{
	const BRect screen(0, 0, 1279, 1023);
	struct Case {
		const char* name;
		int count;
		kit::window_decoration decoration;
		std::vector<std::string> frames;
	} cases[] = {
		{"one window takes the whole area inside its decoration", 1, kOpenbox, {"1,23 1278x996"}},
		{"two wide windows one above the other", 2, kNone, {"0,0 1280x512", "0,512 1280x512"}},
		{"a last row's windows share its width", 3, kNone,
			{"0,0 640x512", "640,0 640x512", "0,512 1280x512"}},
		{"ten in three columns and four rows, the last one alone", 10, kNone,
			{"0,0 426x256", "426,0 427x256", "853,0 427x256", "0,256 426x256", "426,256 427x256",
				"853,256 427x256", "0,512 426x256", "426,512 427x256", "853,512 427x256",
				"0,768 1280x256"}},
	};
	for (const Case& c : cases) {
		std::vector<std::string> frames;
		for (BRect frame : TileWindows(c.count, screen, c.decoration))
			frames.push_back(Text(frame));
		EXPECT_EQ(frames, c.frames) << c.name;
	}
	EXPECT_TRUE(TileWindows(0, screen, kNone).empty());
	EXPECT_TRUE(TileWindows(3, BRect(), kNone).empty()) << "no area";
	// The decoration's 28 pixels of height exceed the area's 10, so these frames cannot fit, but
	// they must still be valid rectangles.
	const std::vector<BRect> cramped = TileWindows(2, BRect(0, 0, 9, 9), kOpenbox);
	ASSERT_EQ(cramped.size(), 2u);
	for (BRect frame : cramped)
		EXPECT_TRUE(frame.IsValid()) << "content stays a pixel at least";
}

} // namespace
