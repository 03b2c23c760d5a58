/*
 * Keeps the tree of views and their geometry, and turns changes of place, size, scroll or
 * visibility into repaint requests on the window's canvas. Such a change typically returns early
 * when nothing differs, marks the affected area, stores the value and then lets host widgets in
 * the subtree follow. Resizing runs down the tree through SetFrameInternal() and ParentResized(),
 * which call each other. Rarely used state sits in an Extra made on demand, so readers must cope
 * with its absence.
 */
#include "View.h"

#include <algorithm>
#include <cstring>

#include "ScrollTargets.h"
#include "ViewExtra.h"
#include "ViewHost.h"
#include "ViewPool.h"
#include "Window.h"
#include "WindowBackend.h"

namespace {

// How far an edge moves when the parent grows by delta along the edge's axis;
// rule is the edge's nibble (InterfaceDefs.h): 3 and 4 follow the far side,
// 5 the centre, every other rule the near side.
float edge_shift(uint32 rule, float delta)
{
	switch (rule) {
		case 3:
		case 4:
			return delta;
		case 5:
			return delta / 2;
		default:
			return 0;
	}
}

// Lets Children() return a reference for a view without an Extra, so reading the list allocates
// nothing.
const std::vector<BView*> kNoChildren;

// Whether a change of view can show: a window paints all of itself when it
// is shown, and a hidden view nothing.
bool may_show(const BView* view)
{
	BWindow* window = view->Window();
	return window != nullptr && !kit::WindowBackend::Of(window)->IsHidden() && !view->IsHidden();
}

} // namespace

BView::BView(BRect frame, const char* name, uint32 resizingMode, uint32 flags)
	: fFrame(frame),
	  fResizingMode(resizingMode),
	  fFlags(flags)
{
	if (name != nullptr && name[0] != '\0')
		MakeExtra().name = name;
}

BView::~BView()
{
	// Leaving the parent first takes this subtree's followers out of the ancestors' counts and
	// asks for a repaint of the area it covered.
	if (fParent != nullptr)
		fParent->RemoveChild(this);
	kit::forget_scroll_target(this);
	kit::forget_line_array(this);
	if (fExtra == nullptr)
		return;
	// Children are deleted without leaving one by one, which would cost a
	// search of the sibling list each.
	std::vector<BView*> children;
	children.swap(fExtra->children);
	for (BView* child : children) {
		// With no parent set, the child's own destructor skips RemoveChild(), which would search a
		// list that no longer holds it.
		child->fParent = nullptr;
		delete child;
	}
}

void* BView::operator new(size_t size)
{
	return kit::allocate_view(size);
}

void BView::operator delete(void* view, size_t size)
{
	kit::release_view(view, size);
}

BView::Extra& BView::MakeExtra()
{
	if (fExtra == nullptr)
		fExtra = std::make_unique<Extra>();
	return *fExtra;
}

const std::vector<BView*>& BView::Children() const
{
	return fExtra != nullptr ? fExtra->children : kNoChildren;
}

void BView::FrameChanged()
{
	// The parent's Extra exists because AddChild() makes one to hold the list. Unknown makes the
	// next ChildrenAcross() rebuild the index.
	if (fParent != nullptr)
		fParent->fExtra->order = Extra::Order::Unknown;
}

void BView::AttachedToWindow()
{
}

void BView::FrameResized(float, float)
{
}

void BView::Draw(BRect)
{
}

void BView::LayoutChanged()
{
}

void BView::AddChild(BView* child, BView*)
{
	if (child == nullptr || child->fParent != nullptr || child == this)
		return;
	child->fParent = this;
	Extra& extra = MakeExtra();
	extra.children.push_back(child);
	extra.order = Extra::Order::Unknown;
	// The whole subtree's followers are added to this view and its ancestors, even outside a
	// window, so the counts are already right when the tree is attached later.
	kit::ViewHost::CountFollowers(this, child->fFollowers);
	if (fWindow == nullptr)
		return;
	// SetWindow() must come before the next two calls: a host widget finds its place, and
	// Invalidate() its canvas, through the window.
	child->SetWindow(fWindow);
	kit::ViewHost::NotifyLayoutChanged(child);
	child->Invalidate();
}

bool BView::RemoveChild(BView* child)
{
	if (child == nullptr || child->fParent != this)
		return false;
	// Must run while the child is still linked, since its place on the canvas is summed up through
	// its parents.
	child->Invalidate();
	std::vector<BView*>& children = fExtra->children;
	children.erase(std::find(children.begin(), children.end(), child));
	fExtra->order = Extra::Order::Unknown;
	// Widened to a signed type before the negation: 2 followers give -2, where negating the
	// unsigned value would give 4294967294.
	kit::ViewHost::CountFollowers(this, -static_cast<int64>(child->fFollowers));
	child->fParent = nullptr;
	if (child->fWindow != nullptr) {
		// Host widgets are told only after the window is gone, so that WindowRect() finds no place
		// for them.
		child->SetWindow(nullptr);
		kit::ViewHost::NotifyLayoutChanged(child);
	}
	return true;
}

// Parents are attached before their children. Children that a parent adds in
// its AttachedToWindow() are attached as they are added and skipped here.
void BView::SetWindow(BWindow* window)
{
	// Tested before fWindow is replaced, so that the window left behind does not keep pointing at
	// this view.
	if (fWindow != nullptr && fWindow->fKeyMenuBar == this)
		fWindow->fKeyMenuBar = nullptr;
	fWindow = window;
	if (window != nullptr)
		AttachedToWindow();
	if (fExtra == nullptr)
		return;
	// By index: AttachedToWindow() may add children.
	for (size_t i = 0; i < fExtra->children.size(); i++) {
		BView* child = fExtra->children[i];
		if (child->fWindow != window)
			child->SetWindow(window);
	}
}

BView* BView::Parent() const
{
	if (fWindow != nullptr && fParent == fWindow->fTopView)
		return nullptr;
	return fParent;
}

int32 BView::CountChildren() const
{
	return static_cast<int32>(Children().size());
}

BView* BView::ChildAt(int32 index) const
{
	const std::vector<BView*>& children = Children();
	if (index < 0 || static_cast<size_t>(index) >= children.size())
		return nullptr;
	return children[static_cast<size_t>(index)];
}

BView* BView::FindView(const char* name) const
{
	if (name == nullptr)
		return nullptr;
	for (BView* child : Children()) {
		if (std::strcmp(child->Name(), name) == 0)
			return child;
		if (BView* found = child->FindView(name))
			return found;
	}
	return nullptr;
}

const char* BView::Name() const
{
	return fExtra != nullptr ? fExtra->name.c_str() : "";
}

void BView::SetToolTip(const char* text)
{
	if (text == nullptr || text[0] == '\0') {
		if (fExtra != nullptr)
			fExtra->toolTip.clear();
		return;
	}
	MakeExtra().toolTip = text;
}

const char* BView::ToolTip() const
{
	return fExtra != nullptr && !fExtra->toolTip.empty() ? fExtra->toolTip.c_str() : nullptr;
}

bool BView::GetToolTipAt(BPoint, std::string* text)
{
	const char* own = ToolTip();
	if (own == nullptr)
		return false;
	*text = own;
	return true;
}

void BView::MoveTo(BPoint where)
{
	if (where == fFrame.LeftTop())
		return;
	// This call marks the area being left and the one after the move the area reached; either
	// alone would leave stale pixels.
	Invalidate();
	fFrame.OffsetTo(where);
	FrameChanged();
	Invalidate();
	kit::ViewHost::NotifyLayoutChanged(this);
}

void BView::MoveBy(float dx, float dy)
{
	MoveTo(BPoint(fFrame.left + dx, fFrame.top + dy));
}

void BView::ResizeTo(float width, float height)
{
	if (width == fFrame.Width() && height == fFrame.Height())
		return;
	Invalidate();
	SetFrameInternal(BRect(fFrame.left, fFrame.top, fFrame.left + width, fFrame.top + height));
	Invalidate();
	kit::ViewHost::NotifyLayoutChanged(this);
}

void BView::ResizeBy(float dx, float dy)
{
	ResizeTo(fFrame.Width() + dx, fFrame.Height() + dy);
}

// Sets the frame and, when the size changed, applies the children's resizing
// modes and calls FrameResized(). Painting and host widgets are the caller's.
void BView::SetFrameInternal(BRect frame)
{
	float dx = frame.Width() - fFrame.Width();
	float dy = frame.Height() - fFrame.Height();
	fFrame = frame;
	FrameChanged();
	if (dx == 0 && dy == 0)
		return;
	for (BView* child : Children())
		child->ParentResized(dx, dy);
	if (fFlags & B_FRAME_EVENTS)
		FrameResized(fFrame.Width(), fFrame.Height());
}

void BView::ParentResized(float dx, float dy)
{
	// Each edge has four bits of the mode: top, left, bottom, right from high to low. With mode
	// 0x1234, dx 20 and dy 10, top and left stay, bottom moves by 10 and right by 20, so the view
	// grows with its parent. Rule 5 on both left and right with dx 20 moves each by 10 and keeps
	// the width.
	uint32 mode = fResizingMode;
	BRect frame = fFrame;
	frame.top += edge_shift((mode >> 12) & 0xf, dy);
	frame.left += edge_shift((mode >> 8) & 0xf, dx);
	frame.bottom += edge_shift((mode >> 4) & 0xf, dy);
	frame.right += edge_shift(mode & 0xf, dx);
	if (frame != fFrame)
		SetFrameInternal(frame);
}

BRect BView::Bounds() const
{
	// A frame from 10, 10 to 109, 59 scrolled to 0, 30 gives 0, 30 to 99, 79.
	const BPoint scroll = LeftTop();
	return BRect(scroll.x, scroll.y, scroll.x + fFrame.Width(), scroll.y + fFrame.Height());
}

BPoint BView::LeftTop() const
{
	return fExtra != nullptr ? fExtra->scroll : BPoint();
}

void BView::ScrollTo(BPoint where)
{
	if (where == LeftTop())
		return;
	MakeExtra().scroll = where;
	// One call is enough: Bounds() has moved with the scroll position, but it still covers the
	// same area of the canvas.
	Invalidate();
	kit::ViewHost::NotifyLayoutChanged(this);
	kit::sync_scroll_bars(this);
}

void BView::ScrollBy(float dx, float dy)
{
	const BPoint scroll = LeftTop();
	ScrollTo(BPoint(scroll.x + dx, scroll.y + dy));
}

BScrollBar* BView::ScrollBar(orientation direction) const
{
	return kit::scroll_bar_of(this, direction);
}

void BView::Hide()
{
	if (fHidden)
		return;
	// Comes before the flag is set, because may_show() refuses a hidden view; Show() clears the
	// flag first for the same reason.
	Invalidate();
	fHidden = true;
	kit::ViewHost::NotifyLayoutChanged(this);
}

void BView::Show()
{
	if (!fHidden)
		return;
	fHidden = false;
	Invalidate();
	kit::ViewHost::NotifyLayoutChanged(this);
}

bool BView::IsHidden() const
{
	for (const BView* view = this; view != nullptr; view = view->fParent) {
		if (view->fHidden)
			return true;
	}
	return false;
}

void BView::Invalidate()
{
	// The checks of Invalidate(BRect) first: the children of a hidden
	// chart are moved by the thousand.
	if (may_show(this))
		Invalidate(Bounds());
}

void BView::Invalidate(BRect rect)
{
	if (!may_show(this))
		return;
	BPoint offset;
	if (!kit::ViewHost::WindowOffset(this, &offset))
		return;
	// Clipped in the view's own coordinates, then moved to the canvas's. With the view at 100 and
	// scrolled to 20 the offset is 80, so x 30 lands at 110.
	rect = rect & Bounds();
	if (!rect.IsValid())
		return;
	kit::WindowBackend::Of(fWindow)->Invalidate(rect.OffsetBy(offset.x, offset.y));
}

void BView::SetViewColor(rgb_color color)
{
	if (color == fViewColor)
		return;
	fViewColor = color;
	Invalidate();
}

void BView::SetViewColor(uchar red, uchar green, uchar blue, uchar alpha)
{
	SetViewColor(rgb_color{red, green, blue, alpha});
}

void BView::SetHighColor(rgb_color color)
{
	fHighColor = color;
}

void BView::SetLowColor(rgb_color color)
{
	fLowColor = color;
}

void BView::SetFont(const BFont* font, uint32 mask)
{
	if (font == nullptr)
		return;
	// The mask is applied to a copy, so a call that changes nothing costs no repaint.
	BFont applied = fFont;
	applied.Apply(*font, mask);
	if (applied == fFont)
		return;
	fFont = applied;
	Invalidate();
}

void BView::GetFont(BFont* font) const
{
	if (font != nullptr)
		*font = fFont;
}

void BView::GetFontHeight(font_height* height) const
{
	fFont.GetHeight(height);
}

float BView::StringWidth(const char* string) const
{
	return fFont.StringWidth(string);
}
