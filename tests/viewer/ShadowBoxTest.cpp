// The bar box: its caption, its frame and its calls to the platform.
#include <WindowImage.h>
#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>

#include "ShadowBox.h"
#include "ViewerTestSupport.h"

namespace {

// Checks a captioned bar both as a bare object and as painted pixels. The tests of defaults, frame
// calls, caption copy and caption place use bars without a window. The drawing tests build a
// PaintedBar, which attaches a bar to a window and takes an image once colour, rotation and
// caption are set. They then read pixels in window coordinates, which match the bar's frame
// because the bar is a direct child. Caption pixels are told from the fill by their red channel,
// so the fill's red of 240 must stay well above the limit of 120.
const rgb_color kRed = {240, 0, 0, 255};

// Counts the moves and resizes that reach the platform.
class CountingBox : public myShadowBox {
public:
	explicit CountingBox(BRect frame) : myShadowBox(frame, nullptr, B_FOLLOW_LEFT_TOP, B_WILL_DRAW)
	{
	}

	int moves = 0;
	int resizes = 0;

protected:
	// SetRect arrives here through the virtual call. Passing it on after counting keeps the frame
	// real, so the test can compare Frame() as well.
	void MoveFrameTo(float left, float top) override
	{
		moves++;
		myShadowBox::MoveFrameTo(left, top);
	}
	void ResizeFrameTo(float width, float height) override
	{
		resizes++;
		myShadowBox::ResizeFrameTo(width, height);
	}
};

TEST(ShadowBox, StartsWithoutCaptionAtValueZeroOverOne)
{
	myShadowBox bar(BRect(0, 0, 9, 9), nullptr, B_FOLLOW_LEFT_TOP, B_WILL_DRAW);
	EXPECT_EQ(bar.value, 0);
	EXPECT_EQ(bar.divisor, 1);
	EXPECT_EQ(bar.Text(), nullptr);
	EXPECT_EQ(bar.Rotation(), 0);
	EXPECT_FALSE(bar.NeedsRecalc());
	EXPECT_EQ(bar.TextColor(), myShadowBox::kCaptionColor);
}

TEST(ShadowBox, SetRectCallsThePlatformOnlyForWhatChanges)
{
	const BRect start(10, 20, 40, 120);
	// The start frame is 30 by 100. The second case is also 30 by 100, so it counts as a move
	// alone; the third keeps the corner but is 40 by 80.
	const struct {
		const char* name;
		BRect frame;
		int moves;
		int resizes;
	} cases[] = {
		{"the same frame", start, 0, 0},
		{"a new corner, the same size", BRect(15, 25, 45, 125), 1, 0},
		{"the same corner, another size", BRect(10, 20, 50, 100), 0, 1},
		{"a new corner and another size", BRect(0, 0, 5, 5), 1, 1},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.name);
		CountingBox bar(start);
		// The flag must be down first, or its being up after SetRect would prove nothing, above
		// all for the unchanged frame.
		ASSERT_FALSE(bar.NeedsRecalc());
		bar.SetRect(c.frame);
		EXPECT_EQ(bar.moves, c.moves);
		EXPECT_EQ(bar.resizes, c.resizes);
		EXPECT_EQ(bar.Frame(), c.frame);
		EXPECT_TRUE(bar.NeedsRecalc()) << "the caption's place is computed again";
	}
}

TEST(ShadowBox, KeepsItsOwnCopyOfTheLatestCaption)
{
	myShadowBox bar(BRect(0, 0, 9, 9), nullptr, B_FOLLOW_LEFT_TOP, B_WILL_DRAW);
	char caption[] = "first";
	bar.SetText(caption);
	bar.SetText("second");
	// Five letters again, so the six-byte array holds them with the terminator. A bar still
	// reading the caller's buffer would now show this text.
	std::strcpy(caption, "gone!");
	EXPECT_STREQ(bar.Text(), "second");
	EXPECT_TRUE(bar.NeedsRecalc());
}

TEST(ShadowBox, CaptionStandsCentredOrTurnedAtTheBottom)
{
	const struct {
		const char* name;
		float rotation;
		const char* text;
	} cases[] = {
		{"across", 0, "12"},
		{"across, wider than the bar", 0, "a caption far wider than the bar"},
		{"turned by 90", 90, "12"},
		{"turned by 45 stands as at 90", 45, "12"},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.name);
		myShadowBox bar(BRect(0, 0, 29, 99), nullptr, B_FOLLOW_LEFT_TOP, B_WILL_DRAW);
		if (c.rotation != 0)
			bar.SetTextRotation(c.rotation);
		bar.SetText(c.text);
		bar.CalcTextPoint();
		EXPECT_FALSE(bar.NeedsRecalc());
		font_height height;
		bar.GetFontHeight(&height);
		// Across, half the spare width lies on the left: a caption 9 wide would start at (29 - 9)
		// * 0.5 = 10. Turned, the caption's length plays no part, and y is 2 above the bottom edge
		// of 99.
		const BPoint expected = c.rotation == 0
			? BPoint((29 - bar.StringWidth(c.text)) * 0.5f, 99 - (height.descent + 2))
			: BPoint(height.ascent + height.descent, 97);
		EXPECT_FLOAT_EQ(bar.TextPoint().x, expected.x);
		EXPECT_FLOAT_EQ(bar.TextPoint().y, expected.y);
	}
}

TEST(ShadowBox, WideCaptionStartsLeftOfTheBar)
{
	myShadowBox bar(BRect(0, 0, 29, 99), nullptr, B_FOLLOW_LEFT_TOP, B_WILL_DRAW);
	bar.SetText("a caption far wider than the bar");
	bar.CalcTextPoint();
	// Centring is not clamped at 0: a caption 59 wide would start at (29 - 59) * 0.5 = -15.
	EXPECT_LT(bar.TextPoint().x, 0);
}

// A window holding one red bar with a caption, painted.
struct PaintedBar {
	PaintedBar(BRect frame, const char* caption, float rotation)
		: window(new BWindow(BRect(100, 100, 199, 349), "bar", B_TITLED_WINDOW, 0))
	{
		myShadowBox* bar = new myShadowBox(frame, nullptr, B_FOLLOW_LEFT_TOP, B_WILL_DRAW);
		bar->SetViewColor(kRed);
		// The window takes ownership of the bar here, so the struct keeps no pointer to it.
		window->AddChild(bar);
		if (rotation != 0)
			bar->SetTextRotation(rotation);
		bar->SetText(caption);
		font_height height;
		bar->GetFontHeight(&height);
		ascent = height.ascent;
		descent = height.descent;
		image = std::make_unique<kit::WindowImage>(window.get());
	}

	// A caption pixel: far darker than the red fill.
	bool IsInk(int32 x, int32 y) const { return image->PixelAt(x, y).red < 120; }

	std::unique_ptr<BWindow> window;
	// Declared after the window, so it is destroyed before the window it was taken from.
	std::unique_ptr<kit::WindowImage> image;
	float ascent = 0;
	float descent = 0;
};

TEST(ShadowBox, DrawsItsFillAndARaisedFrame)
{
	const BRect frame(10, 10, 49, 109);
	PaintedBar painted(frame, "88", 0);
	const rgb_color light = tint_color(kRed, B_LIGHTEN_2_TINT);
	const rgb_color dark = tint_color(kRed, B_DARKEN_2_TINT);
	const struct {
		const char* name;
		int32 x;
		int32 y;
		rgb_color color;
	} cases[] = {
		{"fill", 30, 40, kRed},
		{"top edge", 30, 10, light},
		{"left edge", 10, 40, light},
		{"bottom edge", 30, 109, dark},
		{"right edge", 49, 40, dark},
		{"top left corner", 10, 10, light},
		{"top right corner: the top edge is drawn last", 49, 10, light},
		{"bottom left corner: the left edge covers the bottom", 10, 109, light},
		{"bottom right corner", 49, 109, dark},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.name);
		const rgb_color pixel = painted.image->PixelAt(c.x, c.y);
		EXPECT_EQ(pixel.red, c.color.red);
		EXPECT_EQ(pixel.green, c.color.green);
		EXPECT_EQ(pixel.blue, c.color.blue);
	}

	// The caption lies inside the bar, above its bottom edge.
	int ink = 0;
	for (int32 y = 11; y < 109; y++) {
		for (int32 x = 11; x < 49; x++) {
			if (painted.IsInk(x, y)) {
				ink++;
				// The baseline stands descent + 2 above the bottom edge and the glyphs rise by the
				// ascent, so the 4 leaves two pixels of slack.
				EXPECT_GT(y, 109 - 4 - painted.ascent - painted.descent) << x << "," << y;
			}
		}
	}
	// Without ink the check inside the loop would never run and the test would pass on a missing
	// caption.
	EXPECT_GT(ink, 0);
}

// The mean row and the extent of the caption's ink in a turned bar.
struct Ink {
	double meanY = 0;
	int32 width = 0;
	int32 height = 0;
	int32 right = 0;
};

Ink TurnedInk(const char* caption)
{
	const BRect frame(10, 10, 39, 209);
	PaintedBar painted(frame, caption, 90);
	// Start values outside the scanned area, so the first ink pixel replaces all four.
	int32 left = 1000, top = 1000, right = -1, bottom = -1;
	double sum = 0;
	int count = 0;
	for (int32 y = 11; y < 209; y++) {
		for (int32 x = 11; x < 39; x++) {
			if (!painted.IsInk(x, y))
				continue;
			left = std::min(left, x);
			right = std::max(right, x);
			top = std::min(top, y);
			bottom = std::max(bottom, y);
			sum += y;
			count++;
		}
	}
	EXPECT_GT(count, 0) << caption;
	Ink ink;
	// A failed EXPECT does not leave the function, so the division by count needs its own guard.
	if (count > 0) {
		ink.meanY = sum / count;
		ink.width = right - left + 1;
		ink.height = bottom - top + 1;
		ink.right = right;
	}
	// The turned baseline lies ascent + descent from the bar's left edge and descenders reach
	// right of it, hence the second descent; the 1 is slack.
	EXPECT_LE(ink.right, 10 + painted.ascent + 2 * painted.descent + 1);
	return ink;
}

TEST(ShadowBox, TurnedCaptionReadsFromBottomToTop)
{
	const Ink word = TurnedInk("WWWWWW");
	EXPECT_GT(word.height, 2 * word.width) << "the text runs upward, not across";
	// The first character stands lowest.
	const Ink first = TurnedInk("W          ");
	const Ink last = TurnedInk("          W");
	// Rows are counted downward, so the lower character has the larger mean. The spaces leave no
	// ink and merely move the W along the line.
	EXPECT_GT(first.meanY, last.meanY + 10);
}

} // namespace
