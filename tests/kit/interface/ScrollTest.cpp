// Scroll views and scroll bars: the frame around a target, and bars that
// scroll it.
#include <QScrollBar>

#include "KitFixture.h"
#include "ScrollView.h"
#include "WindowImage.h"

namespace {

// Differs from the panel grey, so a border pixel can be told from both the target and the window
// around it.
constexpr rgb_color kTargetColour = {0, 160, 0, 255};

using Scrolling = KitTest;

// The target keeps its place in the parent and the scroll view grows around it, after which the
// target's own frame counts from the scroll view's corner.
TEST_F(Scrolling, ScrollViewTakesTheTargetFrameWithBorderAndBars)
{
	// BRect edges are inclusive, so the target is 100 by 50 pixels. With the plain border, 1 pixel
	// on each side and a 14-pixel bar make 100 + 14 + 2 = 116 columns, from 9 to 124, and 50 + 14
	// + 2 = 66 rows, from 19 to 84.
	struct {
		border_style border;
		BRect scrollView;
		BRect target;
		BRect horizontal;
		BRect vertical;
	} cases[] = {
		{B_PLAIN_BORDER, BRect(9, 19, 124, 84), BRect(1, 1, 100, 50), BRect(1, 51, 100, 64),
			BRect(101, 1, 114, 50)},
		{B_FANCY_BORDER, BRect(8, 18, 125, 85), BRect(2, 2, 101, 51), BRect(2, 52, 101, 65),
			BRect(102, 2, 115, 51)},
		{B_NO_BORDER, BRect(10, 20, 123, 83), BRect(0, 0, 99, 49), BRect(0, 50, 99, 63),
			BRect(100, 0, 113, 49)},
	};
	for (const auto& c : cases) {
		auto* target = new BView(BRect(10, 20, 109, 69), "target", B_FOLLOW_ALL, 0);
		BScrollView scroller("scr", target, B_FOLLOW_ALL, 0, true, true, c.border);
		EXPECT_EQ(scroller.Frame(), c.scrollView) << c.border;
		EXPECT_EQ(target->Frame(), c.target) << c.border;
		ASSERT_NE(scroller.ScrollBar(B_HORIZONTAL), nullptr);
		EXPECT_EQ(scroller.ScrollBar(B_HORIZONTAL)->Frame(), c.horizontal) << c.border;
		EXPECT_EQ(scroller.ScrollBar(B_VERTICAL)->Frame(), c.vertical) << c.border;
		EXPECT_EQ(target->ScrollBar(B_HORIZONTAL), scroller.ScrollBar(B_HORIZONTAL));
		EXPECT_EQ(target->ScrollBar(B_VERTICAL), scroller.ScrollBar(B_VERTICAL));
	}
}

// The chart window's arrangement: a chart down to 14 rows above the bottom,
// its horizontal bar in those rows.
TEST_F(Scrolling, HorizontalBarFillsTheRowsUnderTheTarget)
{
	auto* window = new SpyWindow(BRect(100, 100, 297, 250));
	auto* chart = new BView(BRect(0, 20, 197, 136), "chart", B_FOLLOW_ALL, 0);
	auto* scroller = new BScrollView("scr", chart, B_FOLLOW_ALL, 0, true, false, B_NO_BORDER);
	window->AddChild(scroller);
	EXPECT_EQ(scroller->Frame(), BRect(0, 20, 197, 150));
	auto* host = kit::testing::HostWindow(window)->findChild<QScrollBar*>();
	ASSERT_NE(host, nullptr);
	// QRect takes a width and a height where BRect takes edges. The chart's 117 rows start at 20,
	// so the bar starts at 137 and its 14 rows end at 150, the window's last.
	EXPECT_EQ(host->geometry(), QRect(0, 137, 198, 14));
	EXPECT_EQ(host->orientation(), Qt::Horizontal);

	// The window grows by 100 columns and 50 rows, and the chart takes them all: its bottom goes
	// from 116 to 166 within the scroll view, and the bar's top from 137 to 187.
	window->ResizeTo(297, 200);
	EXPECT_EQ(chart->Frame(), BRect(0, 0, 297, 166));
	EXPECT_EQ(host->geometry(), QRect(0, 187, 298, 14)) << "the bar follows the bottom";
}

TEST_F(Scrolling, BordersAreDrawnInsideTheScrollView)
{
	struct {
		border_style border;
		int32 borderPixels;
	} cases[] = {{B_PLAIN_BORDER, 1}, {B_FANCY_BORDER, 2}, {B_NO_BORDER, 0}};
	for (const auto& c : cases) {
		auto* window = new SpyWindow(BRect(0, 0, 199, 99));
		auto* target = new BView(BRect(20, 20, 119, 69), "target", B_FOLLOW_ALL, 0);
		target->SetViewColor(kTargetColour);
		window->AddChild(
			new BScrollView("scr", target, B_FOLLOW_LEFT_TOP, 0, false, false, c.border));
		kit::WindowImage image(window);
		// The target starts at column 20 of the window, so a 2-pixel border covers columns 18 and
		// 19. Without a border the loop below runs zero times, and column 19 must already be
		// background.
		int32 edge = 20 - c.borderPixels;
		for (int32 x = edge; x < 20; x++) {
			EXPECT_NE(image.PixelAt(x, 40), B_PANEL_BACKGROUND_GREY) << c.border << " at " << x;
			EXPECT_NE(image.PixelAt(x, 40), kTargetColour) << c.border << " at " << x;
		}
		EXPECT_EQ(image.PixelAt(20, 40), kTargetColour) << c.border;
		EXPECT_EQ(image.PixelAt(edge - 1, 40), B_PANEL_BACKGROUND_GREY) << c.border;
		delete window;
	}
}

// A borderless scroll view that fills the window: 86 rows of target and 14 of bar. The bar can be
// reached from both ends, as the kit's view and as Qt's widget.
class ScrollBars : public KitTest {
protected:
	void SetUp() override
	{
		window = new SpyWindow(BRect(0, 0, 199, 99));
		target = new SpyView(BRect(0, 0, 199, 85), "target", B_FOLLOW_ALL);
		scroller = new BScrollView("scr", target, B_FOLLOW_ALL, 0, true, false, B_NO_BORDER);
		window->AddChild(scroller);
		bar = target->ScrollBar(B_HORIZONTAL);
		host = kit::testing::HostWindow(window)->findChild<QScrollBar*>();
		window->Show();
		Settle();
	}

	SpyWindow* window = nullptr;
	SpyView* target = nullptr;
	BScrollView* scroller = nullptr;
	BScrollBar* bar = nullptr;
	QScrollBar* host = nullptr;
};

TEST_F(ScrollBars, ValueScrollsTheTargetAndRepaintsIt)
{
	ASSERT_NE(host, nullptr);
	bar->SetRange(0, 300);
	// Drops the draws from showing the window, so that only the scroll below is counted.
	target->draws = 0;
	bar->SetValue(120);
	EXPECT_EQ(target->LeftTop(), BPoint(120, 0));
	EXPECT_EQ(host->value(), 120);
	// The scroll position changes at once, but the drawing waits for the event loop.
	Settle();
	EXPECT_EQ(target->draws, 1);
	EXPECT_EQ(target->lastUpdate, target->Bounds());

	bar->SetValue(1000);
	EXPECT_EQ(bar->Value(), 300) << "clamped to the range";
	bar->SetRange(0, 50);
	EXPECT_EQ(target->LeftTop(), BPoint(50, 0)) << "a shorter range pulls the target back";
}

// Checks both directions: from Qt's bar through the kit's bar to the target, then from the target
// back to both bars.
TEST_F(ScrollBars, MovingTheHostBarScrollsTheTarget)
{
	bar->SetRange(0, 300);
	host->setValue(75);
	EXPECT_EQ(bar->Value(), 75);
	EXPECT_EQ(target->LeftTop(), BPoint(75, 0));
	target->ScrollTo(40, 0);
	EXPECT_EQ(bar->Value(), 40) << "the bar follows the target";
	EXPECT_EQ(host->value(), 40);
}

TEST_F(ScrollBars, ProportionSetsTheSliderAndStepsTheClicks)
{
	// A chart of 24 columns of 20 pixels in 399: the numbers of its layout.
	bar->SetRange(0, 81);
	// 24 columns of 20 make 480 pixels, of which 399 show and 81 are left to scroll. The page step
	// follows from range and proportion: 81 * 0.83125 / 0.16875 = 399. The large step of 389 is
	// kept apart from it.
	bar->SetProportion(399.0f / 480.0f);
	bar->SetSteps(10, 389);
	EXPECT_EQ(host->pageStep(), 399) << "the visible extent";
	EXPECT_EQ(host->singleStep(), 10);
	float small = 0, large = 0;
	bar->GetSteps(&small, &large);
	EXPECT_EQ(large, 389);

	bar->SetRange(0, 1000);
	bar->SetProportion(0.5f);
	bar->SetSteps(10, 300);
	// Qt would move by its own page step, which describes the slider's size, so the kit has to put
	// its large step in place.
	host->triggerAction(QAbstractSlider::SliderPageStepAdd);
	EXPECT_EQ(bar->Value(), 300) << "a page click moves by the large step";
	host->triggerAction(QAbstractSlider::SliderSingleStepAdd);
	EXPECT_EQ(bar->Value(), 310);
}

// Counts its hook.
class CountingBar : public BScrollBar {
public:
	CountingBar() : BScrollBar(BRect(0, 0, 99, 13), "bar", nullptr, 0, 100, B_HORIZONTAL) {}
	void ValueChanged(float value) override { values.push_back(value); }
	std::vector<float> values;
};

TEST_F(ScrollBars, ValueChangedRunsOncePerChange)
{
	CountingBar counting;
	counting.SetValue(30);
	counting.SetValue(30);
	// Clamped to 0, which still differs from 30, so the hook runs with the clamped value. The
	// second 30 changed nothing and left no entry.
	counting.SetValue(-5);
	EXPECT_EQ(counting.values, (std::vector<float>{30, 0}));
}

TEST_F(ScrollBars, DeletedTargetIsForgotten)
{
	scroller->RemoveChild(target);
	delete target;
	EXPECT_EQ(bar->Target(), nullptr);
	// With no target left, the bar must still keep its range and value, without reaching for the
	// deleted view.
	bar->SetRange(0, 10);
	bar->SetValue(5);
	EXPECT_EQ(bar->Value(), 5);
}

// Given a scroll bar nested in a box, its host widget follows every change
// of the box's place, also after the bar moved to another box: only views
// with a host widget hear of layout changes, and the kit must keep count
// of where they are.
TEST_F(Scrolling, HostBarFollowsItsBoxAcrossMovesHidingAndANewParent)
{
	auto* window = new SpyWindow(BRect(100, 100, 399, 299));
	auto* first = new BView(BRect(10, 10, 149, 49), "first", B_FOLLOW_LEFT_TOP, 0);
	auto* second = new BView(BRect(150, 100, 289, 139), "second", B_FOLLOW_LEFT_TOP, 0);
	auto* bar = new BScrollBar(BRect(5, 5, 104, 18), "bar", nullptr, 0, 100, B_HORIZONTAL);
	first->AddChild(bar);
	window->AddChild(first);
	window->AddChild(second);
	// Looks the widget up afresh on each call, so no pointer is held across the bar's change of
	// parent or its deletion.
	auto host = [window] { return kit::testing::HostWindow(window)->findChild<QScrollBar*>(); };
	ASSERT_NE(host(), nullptr);
	// The box's corner plus the bar's place in it: 10 + 5 both ways.
	EXPECT_EQ(host()->geometry(), QRect(15, 15, 100, 14));

	first->MoveTo(20, 30);
	EXPECT_EQ(host()->geometry(), QRect(25, 35, 100, 14)) << "a move of the box";
	first->Hide();
	// isHidden() reads the widget's own state; isVisible() would be false throughout, as this
	// window is never shown.
	EXPECT_TRUE(host()->isHidden()) << "hidden with the box";
	first->Show();
	EXPECT_FALSE(host()->isHidden()) << "shown with the box";

	first->RemoveChild(bar);
	second->AddChild(bar);
	ASSERT_NE(host(), nullptr);
	EXPECT_EQ(host()->geometry(), QRect(155, 105, 100, 14)) << "in the new box";
	second->MoveTo(160, 120);
	EXPECT_EQ(host()->geometry(), QRect(165, 125, 100, 14)) << "a move of the new box";
	// Had the first box still counted the bar as its own, the widget would land at 5, 5.
	first->MoveTo(0, 0);
	EXPECT_EQ(host()->geometry(), QRect(165, 125, 100, 14)) << "the old box moved it";

	second->RemoveChild(bar);
	delete bar;
	second->MoveTo(150, 100); // reaches no deleted bar
	EXPECT_EQ(host(), nullptr);
}

} // namespace
