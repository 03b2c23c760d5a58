// Painting: the view tree on one canvas, clipped and offset like the
// platform's, and repainted only where something changed.
#include <cmath>
#include <vector>

#include "KitFixture.h"
#include "StringView.h"
#include "ViewHost.h"
#include "WindowImage.h"

namespace {

// Builds small view trees in a window and compares single pixels, the extent of dark ink or the
// number of Draw() calls with expected values. Colours are read back through a kit::WindowImage;
// paints are counted in SpyView::draws, which is read after Settle() has let pending repaints run.
// Image positions are relative to the window and view positions to their parent, so an expected
// pixel is the parent's origin plus the child's position, less the parent's scroll position.
// Rectangles include their right and bottom edges: 10 to 59 is 50 pixels.
constexpr rgb_color kWhite = {255, 255, 255, 255};
constexpr rgb_color kBlack = {0, 0, 0, 255};
constexpr rgb_color kRed = {240, 0, 0, 255};
constexpr rgb_color kBlue = {0, 0, 200, 255};
constexpr rgb_color kDark = {20, 20, 20, 255};
constexpr rgb_color kLight = {250, 250, 120, 255};

// All three channels must be dark, so kBlack and kDark count but kBlue, with 200 in blue, does
// not. Pale pixels at the smoothed edges of glyphs are left out too, which is why the text tests
// allow some slack.
bool is_ink(rgb_color pixel)
{
	return pixel.red < 128 && pixel.green < 128 && pixel.blue < 128;
}

// A view that draws what the test gives it.
class DrawingView : public BView {
public:
	DrawingView(BRect frame, std::function<void(BView*)> draw)
		: BView(frame, "drawing", B_FOLLOW_LEFT_TOP, B_WILL_DRAW),
		  fDraw(std::move(draw))
	{
	}
	// Ignores the update rectangle and runs the whole function at each paint.
	void Draw(BRect) override { fDraw(this); }

private:
	std::function<void(BView*)> fDraw;
};

class Painting : public KitTest {
protected:
	// A shown window of 200 x 100 pixels.
	BWindow* NewWindow()
	{
		auto* window = new SpyWindow(BRect(100, 100, 299, 199));
		window->Show();
		return window;
	}
};

TEST_F(Painting, ViewColourFillsTheFrameWithInclusiveEdges)
{
	BWindow* window = NewWindow();
	auto* view = new BView(BRect(10, 10, 59, 39), "fill", B_FOLLOW_LEFT_TOP, B_WILL_DRAW);
	view->SetViewColor(kRed);
	window->AddChild(view);
	kit::WindowImage image(window);
	ASSERT_EQ(image.Width(), 200);
	ASSERT_EQ(image.Height(), 100);
	EXPECT_EQ(image.PixelAt(10, 10), kRed) << "left-top corner";
	EXPECT_EQ(image.PixelAt(59, 39), kRed) << "right-bottom corner is inside";
	EXPECT_EQ(image.PixelAt(60, 39), B_PANEL_BACKGROUND_GREY) << "one past the right edge";
	EXPECT_EQ(image.PixelAt(59, 40), B_PANEL_BACKGROUND_GREY) << "one past the bottom edge";
	EXPECT_EQ(image.PixelAt(9, 10), B_PANEL_BACKGROUND_GREY);
}

TEST_F(Painting, LineArrayCoversBothEndsAndLaterLinesWin)
{
	BWindow* window = NewWindow();
	window->AddChild(new DrawingView(BRect(20, 10, 69, 49), [](BView* view) {
		// The bounds are 0 to 49 by 0 to 39 in the view's own coordinates, so b.right appears at
		// window x 69 and b.bottom at y 49. The order of the four lines matters: each corner
		// belongs to two of them and takes the colour of the later one. At (69, 10) the first line
		// is dark and the last light, so light is expected.
		BRect b = view->Bounds();
		view->BeginLineArray(4);
		view->AddLine(BPoint(b.right, b.top), BPoint(b.right, b.bottom), kDark);
		view->AddLine(BPoint(b.right, b.bottom), BPoint(b.left, b.bottom), kDark);
		view->AddLine(BPoint(b.left, b.bottom), BPoint(b.left, b.top), kLight);
		view->AddLine(BPoint(b.left, b.top), BPoint(b.right, b.top), kLight);
		view->EndLineArray();
	}));
	kit::WindowImage image(window);
	struct {
		int32 x, y;
		rgb_color expected;
		const char* what;
	} cases[] = {
		{69, 30, kDark, "right edge"},
		{45, 49, kDark, "bottom edge"},
		{20, 30, kLight, "left edge"},
		{45, 10, kLight, "top edge"},
		{69, 49, kDark, "right-bottom corner, drawn by dark lines only"},
		{69, 10, kLight, "right-top corner, the top edge drawn last"},
		{20, 49, kLight, "left-bottom corner, the left edge drawn after the bottom"},
		{45, 30, kWhite, "inside"},
		{70, 30, B_PANEL_BACKGROUND_GREY, "outside"},
	};
	for (const auto& c : cases)
		EXPECT_EQ(image.PixelAt(c.x, c.y), c.expected) << c.what;
}

TEST_F(Painting, FillAndStrokeRectUseTheHighColour)
{
	BWindow* window = NewWindow();
	window->AddChild(new DrawingView(BRect(0, 0, 99, 99), [](BView* view) {
		view->SetHighColor(kBlue);
		view->FillRect(BRect(10, 10, 19, 19));
		// Colour applies to what is drawn after it is set: the filled square must stay blue though
		// the same Draw() goes on in red.
		view->SetHighColor(kRed);
		view->StrokeRect(BRect(30, 30, 39, 39));
	}));
	kit::WindowImage image(window);
	EXPECT_EQ(image.PixelAt(10, 10), kBlue);
	EXPECT_EQ(image.PixelAt(19, 19), kBlue);
	EXPECT_EQ(image.PixelAt(20, 19), kWhite);
	EXPECT_EQ(image.PixelAt(30, 30), kRed);
	EXPECT_EQ(image.PixelAt(39, 39), kRed);
	EXPECT_EQ(image.PixelAt(35, 39), kRed);
	EXPECT_EQ(image.PixelAt(35, 35), kWhite) << "stroked, not filled";
	EXPECT_EQ(image.PixelAt(40, 39), kWhite);
}

// The ink of a string lies in a band: where it starts and which way it runs
// tell the rotation apart.
struct InkBox {
	// The starting values are inside out, so the first ink pixel sets all four sides. Without any
	// ink right stays -1, which the tests check first, because the other sides mean nothing then.
	int32 left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};

InkBox ink_of(const kit::WindowImage& image)
{
	InkBox box;
	for (int32 y = 0; y < image.Height(); y++) {
		for (int32 x = 0; x < image.Width(); x++) {
			if (!is_ink(image.PixelAt(x, y)))
				continue;
			box.left = std::min(box.left, x);
			box.right = std::max(box.right, x);
			box.top = std::min(box.top, y);
			box.bottom = std::max(box.bottom, y);
		}
	}
	return box;
}

// Draws "MMMM" from a pen position in black, turned by rotation degrees.
class StringSample : public BView {
public:
	StringSample(BPoint pen, float rotation)
		: BView(BRect(0, 0, 199, 99), "sample", B_FOLLOW_LEFT_TOP, B_WILL_DRAW),
		  fStart(pen)
	{
		BFont font;
		font.SetRotation(rotation);
		// The mask takes only the rotation from the font and leaves the view's other font settings
		// alone. The measurements below come after it, so they belong to the font that Draw()
		// uses.
		SetFont(&font, B_FONT_ROTATION);
		GetFontHeight(&height);
		// The length along the baseline, whatever the rotation: the rotated test uses it as a
		// vertical distance.
		width = StringWidth(kText);
	}
	void Draw(BRect) override
	{
		SetHighColor(kBlack);
		MovePenTo(fStart);
		DrawString(kText);
		// Filled in by Draw(), so a test may read it only once the view has been painted; the
		// tests take the window's image first.
		penAfter = PenLocation();
	}

	static constexpr const char* kText = "MMMM";
	font_height height{};
	float width = 0;
	BPoint penAfter;

private:
	BPoint fStart;
};

TEST_F(Painting, RotatedStringRunsUpwardFromThePen)
{
	BWindow* window = NewWindow();
	auto* sample = new StringSample(BPoint(60, 90), 90);
	window->AddChild(sample);
	kit::WindowImage image(window);
	InkBox ink = ink_of(image);
	ASSERT_GE(ink.right, 0) << "nothing drawn";
	EXPECT_LE(ink.right, 60 + 1) << "glyphs stand left of the baseline";
	// Turned by 90 degrees, the ascent points to the left, so the ink lies between 60 minus the
	// ascent and the baseline at x 60, give or take a pixel of smoothing.
	EXPECT_GE(ink.left, 60 - sample->height.ascent - 1);
	EXPECT_LE(ink.bottom, 90 + 1) << "the text starts at the pen and runs up";
	// The ink is a little shorter than the string width because of the space around the glyphs, so
	// three quarters is asked for. Upright text would only rise by about its ascent and fail this.
	EXPECT_LT(ink.top, 90 - sample->width * 0.75) << "it reads from bottom to top";
	EXPECT_NEAR(sample->penAfter.x, 60, 0.01);
	EXPECT_NEAR(sample->penAfter.y, 90 - sample->width, 0.01) << "the pen moved up";
}

TEST_F(Painting, UnrotatedStringStandsOnTheBaseline)
{
	BWindow* window = NewWindow();
	auto* sample = new StringSample(BPoint(20, 50), 0);
	window->AddChild(sample);
	kit::WindowImage image(window);
	InkBox ink = ink_of(image);
	ASSERT_GE(ink.right, 0) << "nothing drawn";
	EXPECT_GE(ink.left, 20);
	EXPECT_LE(ink.bottom, 50) << "capitals end on the baseline";
	EXPECT_GT(ink.right, 20 + sample->width * 0.75);
	EXPECT_NEAR(sample->penAfter.x, 20 + sample->width, 0.01);
}

TEST_F(Painting, StringViewPlacesItsTextAsItsAlignmentSays)
{
	struct {
		alignment align;
		const char* what;
	} cases[] = {{B_ALIGN_LEFT, "left"}, {B_ALIGN_RIGHT, "right"}, {B_ALIGN_CENTER, "centre"}};
	for (const auto& c : cases) {
		// Each alignment gets a new window, deleted at the end of the round. It is not shown here;
		// the image is taken from it all the same.
		auto* window = new SpyWindow(BRect(0, 0, 199, 99));
		auto* label = new BStringView(BRect(50, 20, 149, 59), "label", "MM");
		label->SetAlignment(c.align);
		window->AddChild(label);
		float width = label->StringWidth("MM");
		InkBox ink = ink_of(kit::WindowImage(window));
		ASSERT_GE(ink.right, 0) << c.what;
		// The empty space on either side of the ink within the label's 50 to 149. Ink from 80 to
		// 119, for example, leaves 30 and 30, which counts as centred; the aligned cases look at
		// one side only.
		float left = ink.left - 50.0f;
		float right = 149.0f - ink.right;
		if (c.align == B_ALIGN_LEFT)
			EXPECT_LT(left, 3) << c.what;
		else if (c.align == B_ALIGN_RIGHT)
			EXPECT_LT(right, 3) << c.what;
		else
			EXPECT_NEAR(left, right, 2) << c.what;
		EXPECT_GT(ink.right - ink.left, width * 0.75) << c.what;
		// 39.5 is the middle of the label's rows 20 to 59.
		EXPECT_NEAR((ink.top + ink.bottom) / 2.0, 39.5, 4) << c.what << ": centred vertically";
		delete window;
	}
}

// Given a text somewhat wider than its string view, the whole text is drawn
// narrower within the bounds rather than cut off at them: the last of two
// letters far apart still shows, at the right edge.
TEST_F(Painting, StringViewDrawsATextWiderThanItselfNarrowerToFit)
{
	auto* window = new SpyWindow(BRect(0, 0, 199, 99));
	const char* text = "M    M";
	// Measured with the plain font before the label exists, so the expected factor holds only
	// while the label draws with that same font.
	const float fullWidth = be_plain_font->StringWidth(text);
	// Room for 70 percent of it: cut off there, the second M would not show.
	const float room = std::floor(fullWidth * 0.7f);
	// The - 1 makes the frame exactly room pixels wide, as the right edge is inclusive.
	auto* label = new BStringView(BRect(50, 20, 50 + room - 1, 59), "label", text);
	window->AddChild(label);
	EXPECT_NEAR(label->WidthFactor(), room / fullWidth, 0.01);
	InkBox ink = ink_of(kit::WindowImage(window));
	ASSERT_GE(ink.right, 0) << "nothing drawn";
	EXPECT_GE(ink.left, 50);
	EXPECT_LE(ink.right, 50 + room - 1) << "within the bounds";
	EXPECT_GT(ink.right, 50 + room * 0.85) << "the second M shows";
	delete window;
}

TEST_F(Painting, ChildIsClippedToItsParentAndOffsetByItsScrollPosition)
{
	BWindow* window = NewWindow();
	auto* parent = new BView(BRect(10, 10, 49, 49), "parent", B_FOLLOW_LEFT_TOP, 0);
	parent->SetViewColor(kRed);
	// Placed at 30 within a parent that starts at 10, the child begins at window pixel 40. Its own
	// frame would run on to 109, but the parent ends at 49.
	auto* child = new BView(BRect(30, 30, 99, 99), "child", B_FOLLOW_LEFT_TOP, 0);
	child->SetViewColor(kBlue);
	parent->AddChild(child);
	window->AddChild(parent);
	{
		// An image shows the window as it was when taken, so each block takes its own, before and
		// after the scrolling.
		kit::WindowImage image(window);
		EXPECT_EQ(image.PixelAt(39, 39), kRed);
		EXPECT_EQ(image.PixelAt(40, 40), kBlue) << "child origin at parent origin + 30";
		EXPECT_EQ(image.PixelAt(49, 49), kBlue);
		EXPECT_EQ(image.PixelAt(50, 50), B_PANEL_BACKGROUND_GREY) << "clipped to the parent";
	}
	parent->ScrollTo(10, 10);
	// Scrolling moves the origin of the bounds and keeps their size. The child now appears at 10 +
	// 30 - 10 = 30.
	EXPECT_EQ(parent->Bounds(), BRect(10, 10, 49, 49));
	{
		kit::WindowImage image(window);
		EXPECT_EQ(image.PixelAt(29, 29), kRed);
		EXPECT_EQ(image.PixelAt(30, 30), kBlue) << "scrolled by 10 to the left and up";
	}
}

// A grid of spies: changing one repaints that one alone.
class PartialRepaint : public Painting {
protected:
	// Fifty cells of 20 x 20 pixels cover the 200 x 100 window without gaps or overlap. A spy's
	// index is row * 10 + column, so 23 is row 2, column 3. The first paint is awaited and its
	// counts cleared, so a test sees only the repaints it causes itself.
	void SetUp() override
	{
		window = NewWindow();
		for (int row = 0; row < 5; row++) {
			for (int column = 0; column < 10; column++) {
				auto* spy
					= new SpyView(BRect(column * 20, row * 20, column * 20 + 19, row * 20 + 19));
				window->AddChild(spy);
				spies.push_back(spy);
			}
		}
		Settle();
		ASSERT_GT(spies[0]->draws, 0) << "the shown window was painted";
		Reset();
	}
	void Reset()
	{
		for (SpyView* spy : spies)
			spy->draws = 0;
	}
	// Indexes come out in ascending order, so expected lists must be written that way too.
	std::vector<int> DrawnIndexes() const
	{
		std::vector<int> drawn;
		for (size_t i = 0; i < spies.size(); i++) {
			if (spies[i]->draws > 0)
				drawn.push_back(static_cast<int>(i));
		}
		return drawn;
	}

	BWindow* window = nullptr;
	std::vector<SpyView*> spies;
};

TEST_F(PartialRepaint, InvalidatingAViewPaintsOnlyIt)
{
	spies[23]->Invalidate();
	Settle();
	EXPECT_EQ(DrawnIndexes(), std::vector<int>{23});
	EXPECT_EQ(spies[23]->draws, 1);
	EXPECT_EQ(spies[23]->lastUpdate, spies[23]->Bounds());
}

TEST_F(PartialRepaint, ChangesOfOneViewPaintOnlyWhereItWasAndIs)
{
	// The rows run in turn on the same grid, so their changes add up: view 12 is first recoloured,
	// then hidden. Hiding paints no spy, as nothing else lies in that cell. View 15 moves from x
	// 100 to 140, into the cell of view 17, so both are painted there. View 16 already stands at
	// (120, 20), so its move must cost nothing.
	struct {
		const char* change;
		std::function<void(std::vector<SpyView*>&)> apply;
		std::vector<int> drawn;
	} cases[] = {
		{"view colour", [](auto& s) { s[12]->SetViewColor(kBlue); }, {12}},
		{"hide", [](auto& s) { s[12]->Hide(); }, {}},
		{"resize within its cell", [](auto& s) { s[14]->ResizeTo(10, 10); }, {14}},
		{"move two cells on", [](auto& s) { s[15]->MoveTo(140, 20); }, {15, 17}},
		{"no change at all", [](auto& s) { s[16]->MoveTo(120, 20); }, {}},
	};
	for (const auto& c : cases) {
		c.apply(spies);
		Settle();
		EXPECT_EQ(DrawnIndexes(), c.drawn) << c.change;
		Reset();
	}
}

TEST_F(PartialRepaint, HiddenViewIsNotPainted)
{
	spies[5]->Hide();
	EXPECT_TRUE(spies[5]->IsHidden());
	// Hiding and showing the window forces a full repaint. Without it the count of view 5 would be
	// 0 in any case; the count of view 6 proves that the repaint took place.
	window->Hide();
	window->Show();
	Settle();
	EXPECT_EQ(spies[5]->draws, 0);
	EXPECT_GT(spies[6]->draws, 0);
}

// A chart's day timeline: tens of thousands of bars under one parent.
TEST_F(Painting, TwentyFiveThousandChildrenAreLaidOutScrolledAndPainted)
{
	constexpr int kCount = 25000;
	BWindow* window = NewWindow();
	auto* chart = new BView(BRect(0, 0, 199, 99), "chart", B_FOLLOW_ALL, B_FRAME_EVENTS);
	window->AddChild(chart);
	std::vector<SpyView*> bars;
	// The bars are added while their parent is hidden, so that they are painted together once it
	// is shown: the first bar must have been drawn exactly once.
	chart->Hide();
	for (int i = 0; i < kCount; i++) {
		auto* bar = new SpyView(BRect(i * 20 + 2, 10, i * 20 + 19, 90));
		bar->SetViewColor(i % 2 == 0 ? kRed : kBlue);
		chart->AddChild(bar);
		bars.push_back(bar);
	}
	chart->Show();
	Settle();
	EXPECT_EQ(bars[0]->draws, 1);
	EXPECT_EQ(bars[10]->draws, 0) << "off to the right";
	for (SpyView* bar : bars)
		bar->draws = 0;

	// Scrolls to 246900. Bar 12345 starts at 246902 and so appears at x 2; with 20 pixels to a
	// bar, the 200 visible pixels hold bars 12345 to 12354, the ten counted below. Odd bars are
	// blue, even ones red.
	chart->ScrollTo(20 * 12345, 0);
	Settle();
	EXPECT_EQ(bars[12345]->draws, 1);
	EXPECT_EQ(bars[12346]->draws, 1);
	int drawn = 0;
	for (SpyView* bar : bars)
		drawn += bar->draws;
	EXPECT_EQ(drawn, 10) << "only the bars in sight were painted";
	kit::WindowImage image(window);
	EXPECT_EQ(image.PixelAt(2, 50), kBlue) << "bar 12345 at the left edge";
	EXPECT_EQ(image.PixelAt(22, 50), kRed);

	// Relaid out as a chart does after a resize: hidden, moved, shown.
	chart->Hide();
	// The bars are now 10 pixels apart but still 18 wide, so neighbours overlap. The scroll
	// position stays at 246900, which is where bar 24690 begins.
	for (int i = 0; i < kCount; i++)
		bars[static_cast<size_t>(i)]->MoveTo(i * 10, 20);
	chart->Show();
	window->ResizeTo(299, 149);
	Settle();
	EXPECT_EQ(chart->Bounds().Width(), 299);
	kit::WindowImage resized(window);
	EXPECT_EQ(resized.Width(), 300);
	// Bar 24689 covers this pixel as well, in the other colour, so the check also needs the later
	// sibling to lie on top.
	EXPECT_EQ(resized.PixelAt(0, 50), bars[24690]->ViewColor());
}

// Given a parent with more children than it looks at one by one, painting
// and hit-testing find them by their left edges: a child wider than its
// neighbours, or one moved out of order, must still be found.
TEST_F(Painting, ManyChildrenAreFoundWhereTheyAreAfterScrollingAndMoving)
{
	constexpr int kCount = 100;
	BWindow* window = NewWindow();
	auto* chart = new BView(BRect(0, 0, 199, 99), "chart", B_FOLLOW_ALL, 0);
	window->AddChild(chart);
	std::vector<BView*> columns;
	for (int i = 0; i < kCount; i++) {
		// Column 40 runs along the top across the next dozen.
		const BRect frame = i == 40 ? BRect(800, 0, 1050, 9) : BRect(i * 20, 10, i * 20 + 19, 90);
		auto* column = new BView(frame, nullptr, B_FOLLOW_LEFT_TOP, 0);
		// The colour differs from column to column, so one pixel tells which of them was painted
		// there.
		column->SetViewColor(static_cast<uchar>(i), 100, static_cast<uchar>(255 - i));
		chart->AddChild(column);
		columns.push_back(column);
	}
	Settle();
	// The view now shows 1000 to 1199, that is columns 50 to 59. Column 40 starts at 800, well out
	// of sight, yet its right end at 1050 still reaches the first 51 pixels.
	chart->ScrollTo(20 * 50, 0);
	Settle();
	const struct {
		const char* fault;
		BPoint at;
		int column;
	} cases[] = {
		{"a wide child is lost once scrolled past its left edge", BPoint(5, 5), 40},
		{"the column at the scrolled left edge is missed", BPoint(5, 50), 50},
		{"the last column in sight is missed", BPoint(199, 50), 59},
		{"a column moved out of order is not found at its new place", BPoint(105, 95), 30},
	};
	// Asks both ways for the same point: the pixel must have the column's colour, and the hit test
	// must return that very view. The chart sits at the window's origin, so one point serves for
	// both.
	auto check = [&](const auto& c) {
		kit::WindowImage image(window);
		EXPECT_EQ(image.PixelAt(static_cast<int>(c.at.x), static_cast<int>(c.at.y)),
			columns[static_cast<size_t>(c.column)]->ViewColor())
			<< c.fault;
		EXPECT_EQ(kit::ViewHost::ViewAt(chart, c.at), columns[static_cast<size_t>(c.column)])
			<< c.fault;
	};
	// The fourth case holds only after the move below, so it is left out here; afterwards all four
	// are checked, as the move must not lose the others.
	for (size_t i = 0; i < 3; i++)
		check(cases[i]);
	// Column 30 goes below the others, among columns 55 to 57.
	columns[30]->MoveTo(20 * 55, 92);
	columns[30]->ResizeTo(59, 6);
	Settle();
	for (const auto& c : cases)
		check(c);
	kit::WindowImage image(window);
	EXPECT_EQ(image.PixelAt(5, 95), chart->ViewColor()) << "column 30 left its old place";
}

// Given a chart that hides itself, moves its columns and shows itself again,
// the columns are painted at their new places and their old ones cleared.
TEST_F(Painting, HiddenParentShownAgainPaintsItsChildrenWhereTheyWentTo)
{
	constexpr int kCount = 200;
	BWindow* window = NewWindow();
	auto* chart = new BView(BRect(0, 0, 199, 99), "chart", B_FOLLOW_ALL, 0);
	window->AddChild(chart);
	std::vector<SpyView*> columns;
	for (int i = 0; i < kCount; i++) {
		auto* column = new SpyView(BRect(i * 20 + 2, 10, i * 20 + 19, 90));
		column->SetViewColor(i % 2 == 0 ? kRed : kBlue);
		chart->AddChild(column);
		columns.push_back(column);
	}
	Settle();
	chart->Hide();
	// Each column goes 10 pixels to the right and 40 down while the chart is hidden. Column 0 then
	// covers x 12 to 29 and leaves pixel (5, 20), which it covered before.
	for (int i = 0; i < kCount; i++)
		columns[static_cast<size_t>(i)]->MoveTo(i * 20 + 12, 50);
	Settle();
	EXPECT_EQ(kit::WindowImage(window).PixelAt(5, 20), B_PANEL_BACKGROUND_GREY)
		<< "the hidden chart is not painted";
	// Cleared after the hidden state has been checked, so the counts below hold only what Show()
	// brings about.
	for (SpyView* column : columns)
		column->draws = 0;
	chart->Show();
	Settle();
	EXPECT_EQ(columns[0]->draws, 1);
	// Column 9 now runs from 192 to 209 and is half in sight, which is enough to be painted;
	// column 10 starts at 212, beyond the last pixel at 199.
	EXPECT_EQ(columns[9]->draws, 1);
	EXPECT_EQ(columns[10]->draws, 0) << "off to the right";
	kit::WindowImage image(window);
	EXPECT_EQ(image.PixelAt(5, 20), chart->ViewColor()) << "column 0 left its old place";
	EXPECT_EQ(image.PixelAt(12, 50), kRed) << "column 0 at its new place";
	// The columns kept their height and now reach below the window, so the lowest row is still
	// covered.
	EXPECT_EQ(image.PixelAt(32, 99), kBlue) << "column 1 at its new place";
}

// Given a view that draws a line array while another view begins and ends
// one, each array keeps its own lines.
TEST_F(Painting, LineArraysOfTwoViewsDoNotMix)
{
	BWindow* window = NewWindow();
	auto* other = new BView(BRect(0, 0, 9, 9), nullptr, B_FOLLOW_LEFT_TOP, 0);
	window->AddChild(new DrawingView(BRect(10, 10, 59, 59), [other](BView* view) {
		view->BeginLineArray(2);
		view->AddLine(BPoint(0, 0), BPoint(49, 0), kRed);
		// Opened while the first view's array is still open. If the two shared one store, ending
		// this one would close the other as well, and the dark line added after it would be lost.
		other->BeginLineArray(1);
		other->AddLine(BPoint(0, 20), BPoint(49, 20), kBlue);
		other->EndLineArray();
		view->AddLine(BPoint(0, 40), BPoint(49, 40), kDark);
		view->EndLineArray();
	}));
	window->AddChild(other);
	kit::WindowImage image(window);
	EXPECT_EQ(image.PixelAt(30, 10), kRed);
	EXPECT_EQ(image.PixelAt(30, 50), kDark) << "the line after the other array is drawn";
	// A blue line mixed into the drawing view's array would show here, at 10 + 20 = 30. In its own
	// view it lies outside the 10 x 10 frame and is not seen.
	EXPECT_EQ(image.PixelAt(30, 30), kWhite) << "the other view's line is not this one's";
}

} // namespace
