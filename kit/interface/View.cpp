#include "View.h"

#include <algorithm>

#include "ScrollTargets.h"
#include "ViewHost.h"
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

} // namespace

BView::BView(BRect frame, const char* name, uint32 resizingMode, uint32 flags)
	: fName(name != nullptr ? name : ""),
	  fFrame(frame),
	  fResizingMode(resizingMode),
	  fFlags(flags)
{
}

BView::~BView()
{
	if (fParent != nullptr)
		fParent->RemoveChild(this);
	kit::forget_scroll_target(this);
	// Children are deleted without leaving one by one, which would cost a
	// search of the sibling list each.
	std::vector<BView*> children;
	children.swap(fChildren);
	for (BView* child : children) {
		child->fParent = nullptr;
		delete child;
	}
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
	fChildren.push_back(child);
	if (fWindow == nullptr)
		return;
	child->SetWindow(fWindow);
	kit::ViewHost::NotifyLayoutChanged(child);
	child->Invalidate();
}

bool BView::RemoveChild(BView* child)
{
	if (child == nullptr || child->fParent != this)
		return false;
	child->Invalidate();
	fChildren.erase(std::find(fChildren.begin(), fChildren.end(), child));
	child->fParent = nullptr;
	if (child->fWindow != nullptr) {
		child->SetWindow(nullptr);
		kit::ViewHost::NotifyLayoutChanged(child);
	}
	return true;
}

// Parents are attached before their children. Children that a parent adds in
// its AttachedToWindow() are attached as they are added and skipped here.
void BView::SetWindow(BWindow* window)
{
	if (fWindow != nullptr && fWindow->fKeyMenuBar == this)
		fWindow->fKeyMenuBar = nullptr;
	fWindow = window;
	if (window != nullptr)
		AttachedToWindow();
	for (size_t i = 0; i < fChildren.size(); i++) {
		if (fChildren[i]->fWindow != window)
			fChildren[i]->SetWindow(window);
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
	return static_cast<int32>(fChildren.size());
}

BView* BView::ChildAt(int32 index) const
{
	if (index < 0 || static_cast<size_t>(index) >= fChildren.size())
		return nullptr;
	return fChildren[index];
}

BView* BView::FindView(const char* name) const
{
	if (name == nullptr)
		return nullptr;
	for (BView* child : fChildren) {
		if (child->fName == name)
			return child;
		if (BView* found = child->FindView(name))
			return found;
	}
	return nullptr;
}

const char* BView::Name() const
{
	return fName.c_str();
}

BRect BView::Frame() const
{
	return fFrame;
}

BRect BView::Bounds() const
{
	return BRect(fScroll.x, fScroll.y, fScroll.x + fFrame.Width(), fScroll.y + fFrame.Height());
}

void BView::MoveTo(BPoint where)
{
	if (where == fFrame.LeftTop())
		return;
	Invalidate();
	fFrame.OffsetTo(where);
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
	if (dx == 0 && dy == 0)
		return;
	for (size_t i = 0; i < fChildren.size(); i++)
		fChildren[i]->ParentResized(dx, dy);
	if (fFlags & B_FRAME_EVENTS)
		FrameResized(fFrame.Width(), fFrame.Height());
}

void BView::ParentResized(float dx, float dy)
{
	uint32 mode = fResizingMode;
	BRect frame = fFrame;
	frame.top += edge_shift((mode >> 12) & 0xf, dy);
	frame.left += edge_shift((mode >> 8) & 0xf, dx);
	frame.bottom += edge_shift((mode >> 4) & 0xf, dy);
	frame.right += edge_shift(mode & 0xf, dx);
	if (frame != fFrame)
		SetFrameInternal(frame);
}

void BView::ScrollTo(BPoint where)
{
	if (where == fScroll)
		return;
	fScroll = where;
	Invalidate();
	kit::ViewHost::NotifyLayoutChanged(this);
	kit::sync_scroll_bars(this);
}

void BView::ScrollBy(float dx, float dy)
{
	ScrollTo(BPoint(fScroll.x + dx, fScroll.y + dy));
}

BScrollBar* BView::ScrollBar(orientation direction) const
{
	return kit::scroll_bar_of(this, direction);
}

void BView::Hide()
{
	if (fHidden)
		return;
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
	Invalidate(Bounds());
}

void BView::Invalidate(BRect rect)
{
	if (fWindow == nullptr || IsHidden())
		return;
	BPoint offset;
	if (!kit::ViewHost::WindowOffset(this, &offset))
		return;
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
