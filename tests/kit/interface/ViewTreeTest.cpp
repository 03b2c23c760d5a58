// The view tree: frames, bounds, scrolling, resizing modes and the hooks.
#include "KitFixture.h"

namespace {

using ViewTree = KitTest;

// Edges are inclusive, so a width is right minus left: the frame 10 to 109 gives bounds 0 to 99.
// ScrollTo shifts both corners of the bounds and leaves the frame alone. The last frame adds up
// both changes: right is 109 + 1 + 10 = 120, bottom 69 + 2 = 71.
TEST_F(ViewTree, BoundsStartAtTheScrollPositionAndKeepTheFrameSize)
{
	BView view(BRect(10, 20, 109, 69), "view", B_FOLLOW_LEFT_TOP, 0);
	EXPECT_EQ(view.Bounds(), BRect(0, 0, 99, 49));
	view.ScrollTo(5, 7);
	EXPECT_EQ(view.Bounds(), BRect(5, 7, 104, 56));
	EXPECT_EQ(view.LeftTop(), BPoint(5, 7));
	EXPECT_EQ(view.Frame(), BRect(10, 20, 109, 69)) << "scrolling does not move the view";
	view.MoveBy(1, 2);
	view.ResizeBy(10, 0);
	EXPECT_EQ(view.Frame(), BRect(11, 22, 120, 71));
}

TEST_F(ViewTree, ResizingModesMoveTheEdgesTheyName)
{
	// Each child starts at (50, 20, 99, 59) in a parent that grows by 100 across and 50 down. An
	// edge tied to the far side moves by the full growth, so B_FOLLOW_ALL takes right to 99 + 100
	// = 199. A centred child moves by half of it: 50 + 50 = 100 and 20 + 25 = 45.
	struct {
		uint32 mode;
		BRect expected;
		const char* what;
	} cases[] = {
		{B_FOLLOW_ALL, BRect(50, 20, 199, 109), "0x1234 follows all sides"},
		{B_FOLLOW_LEFT_TOP, BRect(50, 20, 99, 59), "0x1212 stays at the left top"},
		{B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, BRect(50, 20, 199, 59), "0x1214 widens only"},
		{B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM, BRect(150, 70, 199, 109), "moves with the far sides"},
		{B_FOLLOW_H_CENTER | B_FOLLOW_V_CENTER, BRect(100, 45, 149, 84), "keeps to the centre"},
		{B_FOLLOW_NONE, BRect(50, 20, 99, 59), "no rule: stays"},
	};
	// The texts in the table quote these values, so a changed constant stops the build instead of
	// making them untrue.
	static_assert(B_FOLLOW_ALL == 0x1234 && B_FOLLOW_LEFT_TOP == 0x1212);
	for (const auto& c : cases) {
		BView parent(BRect(0, 0, 199, 99), "parent", B_FOLLOW_LEFT_TOP, 0);
		auto* child = new BView(BRect(50, 20, 99, 59), "child", c.mode, 0);
		parent.AddChild(child);
		parent.ResizeBy(100, 50);
		EXPECT_EQ(child->Frame(), c.expected) << c.what;
	}
}

TEST_F(ViewTree, ResizeReachesGrandchildrenThroughTheirParents)
{
	BView top(BRect(0, 0, 99, 99), "top", B_FOLLOW_LEFT_TOP, 0);
	auto* middle = new BView(BRect(0, 0, 99, 99), "middle", B_FOLLOW_ALL, 0);
	// Following the right side without the left keeps the width: when middle grows by 50, both
	// edges move, 10 to 60 and 89 to 139.
	auto* bottom = new BView(BRect(10, 10, 89, 89), "bottom", B_FOLLOW_RIGHT | B_FOLLOW_TOP, 0);
	top.AddChild(middle);
	middle->AddChild(bottom);
	top.ResizeTo(149, 99);
	EXPECT_EQ(middle->Frame(), BRect(0, 0, 149, 99));
	EXPECT_EQ(bottom->Frame(), BRect(60, 10, 139, 89));
}

TEST_F(ViewTree, FrameResizedComesOnlyWithFrameEventsAndOnlyForSizes)
{
	BView parent(BRect(0, 0, 199, 99), "parent", B_FOLLOW_LEFT_TOP, 0);
	auto* reporting = new SpyView(BRect(0, 0, 49, 49), "reporting", B_FOLLOW_ALL, B_FRAME_EVENTS);
	auto* silent = new SpyView(BRect(0, 0, 49, 49), "silent", B_FOLLOW_ALL, 0);
	parent.AddChild(reporting);
	parent.AddChild(silent);
	parent.ResizeBy(100, 40);
	EXPECT_EQ(reporting->resizes, 1);
	EXPECT_EQ(reporting->lastResize, BRect(0, 0, 149, 89)) << "the new width and height";
	EXPECT_EQ(silent->resizes, 0);

	// The view is already 149 by 89 after its parent grew (49 + 100, 49 + 40), so this changes
	// nothing.
	reporting->ResizeTo(149, 89);
	reporting->MoveTo(5, 5);
	EXPECT_EQ(reporting->resizes, 1) << "same size, or a move: no call";
	reporting->ResizeTo(20, 30);
	EXPECT_EQ(reporting->resizes, 2);
}

TEST_F(ViewTree, ParentsAreAttachedBeforeChildrenAndLateChildrenAtOnce)
{
	std::vector<std::string> order;
	auto* window = new SpyWindow();
	auto* outer = new SpyView(BRect(0, 0, 99, 99), "outer");
	auto* inner = new SpyView(BRect(0, 0, 9, 9), "inner");
	auto* second = new SpyView(BRect(10, 0, 19, 9), "second");
	// Set before the views join the window, because the hooks write to it during AddChild.
	for (SpyView* spy : {outer, inner, second})
		spy->attachOrder = &order;
	outer->AddChild(inner);
	outer->AddChild(second);
	EXPECT_TRUE(order.empty()) << "nothing is attached outside a window";
	window->AddChild(outer);
	EXPECT_EQ(order, (std::vector<std::string>{"outer", "inner", "second"}));
	EXPECT_EQ(inner->Window(), window);

	auto* late = new SpyView(BRect(0, 0, 9, 9), "late");
	late->attachOrder = &order;
	// inner is already in a window, so the hook runs within this call and the order can be read
	// without Settle.
	inner->AddChild(late);
	EXPECT_EQ(order.back(), "late");
	EXPECT_EQ(order.size(), 4u);
}

// A view that adds children when it is attached, as a chart does.
class Builder : public SpyView {
public:
	explicit Builder(std::vector<std::string>* order) : SpyView(BRect(0, 0, 99, 99), "builder")
	{
		attachOrder = order;
	}
	void AttachedToWindow() override
	{
		// Goes first so that "builder" is recorded ahead of "made".
		SpyView::AttachedToWindow();
		auto* made = new SpyView(BRect(0, 0, 9, 9), "made");
		made->attachOrder = attachOrder;
		// Adds a child while this view is still being attached. The child could be met twice, here
		// and in a walk over the children, and the test below expects a single "made".
		AddChild(made);
	}
};

TEST_F(ViewTree, ChildrenMadeInAttachedToWindowAreAttachedOnce)
{
	std::vector<std::string> order;
	auto* window = new SpyWindow();
	window->AddChild(new Builder(&order));
	EXPECT_EQ(order, (std::vector<std::string>{"builder", "made"}));
}

TEST_F(ViewTree, FindViewSearchesDescendantsAndRemoveChildDetaches)
{
	auto* window = new SpyWindow();
	auto* outer = new BView(BRect(0, 0, 99, 99), "outer", B_FOLLOW_LEFT_TOP, 0);
	auto* inner = new BView(BRect(0, 0, 9, 9), "inner", B_FOLLOW_LEFT_TOP, 0);
	outer->AddChild(inner);
	window->AddChild(outer);
	EXPECT_EQ(window->FindView("inner"), inner);
	EXPECT_EQ(inner->Parent(), outer);
	EXPECT_EQ(outer->Parent(), nullptr) << "directly in the window";
	EXPECT_EQ(window->FindView("missing"), nullptr);
	EXPECT_EQ(window->CountChildren(), 1);
	EXPECT_EQ(outer->ChildAt(0), inner);
	EXPECT_EQ(outer->ChildAt(1), nullptr);

	EXPECT_TRUE(window->RemoveChild(outer));
	// outer has left the window, so a second removal finds nothing and reports false.
	EXPECT_FALSE(window->RemoveChild(outer));
	EXPECT_EQ(outer->Window(), nullptr);
	EXPECT_EQ(inner->Window(), nullptr);
	EXPECT_EQ(window->CountChildren(), 0);
	// Once removed, the view is the test's own to delete.
	delete outer;
}

TEST_F(ViewTree, HiddenThroughAnAncestor)
{
	BView outer(BRect(0, 0, 99, 99), "outer", B_FOLLOW_LEFT_TOP, 0);
	auto* inner = new BView(BRect(0, 0, 9, 9), "inner", B_FOLLOW_LEFT_TOP, 0);
	outer.AddChild(inner);
	outer.Hide();
	EXPECT_TRUE(inner->IsHidden());
	outer.Show();
	EXPECT_FALSE(inner->IsHidden());
}

TEST_F(ViewTree, WindowFrameIsTheContentAreaAndResizeLaysOutAtOnce)
{
	auto* window = new SpyWindow(BRect(100, 100, 297, 250));
	EXPECT_EQ(window->Frame(), BRect(100, 100, 297, 250));
	EXPECT_EQ(window->Bounds(), BRect(0, 0, 197, 150));
	auto* all = new SpyView(BRect(0, 20, 197, 150), "all", B_FOLLOW_ALL, B_FRAME_EVENTS);
	window->AddChild(all);
	// The frame's right becomes 100 + 297 = 397. The content grows by 100 and 50, and the view has
	// followed by the time the call returns, with no Settle between.
	window->ResizeTo(297, 200);
	EXPECT_EQ(window->Frame(), BRect(100, 100, 397, 300));
	EXPECT_EQ(all->Frame(), BRect(0, 20, 297, 200));
	EXPECT_EQ(all->resizes, 1);
	window->MoveTo(10, 20);
	EXPECT_EQ(window->Frame(), BRect(10, 20, 307, 220));
	window->Show();
	// Gives the host's own resize event time to arrive. It brings no new size, so the count below
	// must stay at 1.
	Settle();
	EXPECT_EQ(window->Frame(), BRect(10, 20, 307, 220)) << "showing keeps the frame";
	EXPECT_EQ(all->resizes, 1) << "the host's late resize event changes nothing";
}

} // namespace
