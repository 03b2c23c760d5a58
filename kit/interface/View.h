// A view: a rectangle in a window's view tree that draws itself. Views are the
// kit's own objects drawn on one canvas per window (a chart holds tens of
// thousands of them); only the standard controls (menus, scroll bars, the
// list) are host widgets placed at their view's frame.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Font.h"
#include "InterfaceDefs.h"

class BScrollBar;
class BWindow;

namespace kit {
class ViewHost;
class WindowBackend;
} // namespace kit

struct escapement_delta {
	float nonspace;
	float space;
};

class BView {
public:
	// frame in the parent's coordinates; resizingMode as in InterfaceDefs.h.
	BView(BRect frame, const char* name, uint32 resizingMode, uint32 flags);
	// Deletes the children first.
	virtual ~BView();
	BView(const BView&) = delete;
	BView& operator=(const BView&) = delete;
	// Views come from the kit's pool of blocks by size (a chart makes tens of
	// thousands); deleting a view through any base gives back its own size.
	static void* operator new(size_t size);
	static void operator delete(void* view, size_t size);

	// Hooks.
	virtual void AttachedToWindow();
	// Called after every change of size, with B_FRAME_EVENTS only.
	virtual void FrameResized(float width, float height);
	// Called while the window paints; the drawing calls below act only here.
	// The default fills nothing: the view colour is filled by the kit before.
	virtual void Draw(BRect updateRect);

	// The tree. before is not supported other than null (appends).
	void AddChild(BView* child, BView* before = nullptr);
	bool RemoveChild(BView* child);
	int32 CountChildren() const;
	BView* ChildAt(int32 index) const;
	// Searches this view's descendants depth-first.
	BView* FindView(const char* name) const;
	// Null for a view directly in a window, as for one in no tree.
	BView* Parent() const;
	BWindow* Window() const { return fWindow; }
	const char* Name() const;

	// Geometry. Frame in the parent's coordinates, Bounds in the view's own:
	// its left-top is the scroll position.
	BRect Frame() const { return fFrame; }
	BRect Bounds() const;
	BPoint LeftTop() const;
	void MoveTo(BPoint where);
	void MoveTo(float x, float y) { MoveTo(BPoint(x, y)); }
	void MoveBy(float dx, float dy);
	// New width and height (right − left, bottom − top).
	void ResizeTo(float width, float height);
	void ResizeBy(float dx, float dy);
	void ScrollTo(BPoint where);
	void ScrollTo(float x, float y) { ScrollTo(BPoint(x, y)); }
	void ScrollBy(float dx, float dy);
	// The scroll bar of that orientation whose target this view is, or null.
	BScrollBar* ScrollBar(orientation direction) const;

	uint32 ResizingMode() const { return fResizingMode; }
	void SetResizingMode(uint32 mode) { fResizingMode = mode; }
	uint32 Flags() const { return fFlags; }

	void Hide();
	void Show();
	// Hidden by itself or through an ancestor.
	bool IsHidden() const;

	void Invalidate();
	void Invalidate(BRect rect);

	// The text the window shows as a tooltip while the pointer rests on the
	// view, or on a view under it that shows none. Null or "" removes it.
	void SetToolTip(const char* text);
	// The text set, or null.
	const char* ToolTip() const;
	// Hook: the tooltip for point, in the view's own coordinates; false for
	// none, and then the parent is asked. The default answers ToolTip(). A
	// view that shows many things (a chart's columns) can answer for each
	// from its own data instead of keeping a text in every child.
	virtual bool GetToolTipAt(BPoint point, std::string* text);

	// Colours. The view colour fills the view before Draw().
	void SetViewColor(rgb_color color);
	void SetViewColor(uchar red, uchar green, uchar blue, uchar alpha = 255);
	rgb_color ViewColor() const { return fViewColor; }
	void SetHighColor(rgb_color color);
	rgb_color HighColor() const { return fHighColor; }
	void SetLowColor(rgb_color color);
	rgb_color LowColor() const { return fLowColor; }

	// Fonts: mask chooses the attributes of font that apply (Font.h).
	virtual void SetFont(const BFont* font, uint32 mask = B_FONT_ALL);
	void GetFont(BFont* font) const;
	void GetFontHeight(font_height* height) const;
	float StringWidth(const char* string) const;

	// Drawing, in the view's own coordinates; only inside Draw().
	void MovePenTo(BPoint point);
	void MovePenTo(float x, float y) { MovePenTo(BPoint(x, y)); }
	BPoint PenLocation() const { return fPen; }
	// Draws string with its baseline starting at the pen, in the high colour,
	// in the current font (rotated as the font says); moves the pen on.
	void DrawString(const char* string, escapement_delta* delta = nullptr);
	void BeginLineArray(int32 count);
	void AddLine(BPoint start, BPoint end, rgb_color color);
	void EndLineArray();
	void FillRect(BRect rect);
	void StrokeRect(BRect rect);

protected:
	// For the standard controls: called when the view's place in the window
	// changes, so that a host widget can follow. Only views whose host
	// widget kit::follow_view() keeps are called.
	virtual void LayoutChanged();

private:
	friend class BWindow;
	friend class BStringView;
	friend class kit::WindowBackend;
	friend class kit::ViewHost;

	// What few views have (a name, children, a scroll position): allocated
	// when first needed, so that the thousands of bars and labels of a chart
	// stay small.
	struct Extra;

	// As DrawString, the text's width scaled by widthFactor (at most 1).
	void DrawStringCondensed(const char* string, float widthFactor);

	void SetWindow(BWindow* window);
	void ParentResized(float dx, float dy);
	void SetFrameInternal(BRect frame);
	// The frame changed: the parent's index of its children is out of date.
	void FrameChanged();
	Extra& MakeExtra();
	const std::vector<BView*>& Children() const;

	BRect fFrame;
	uint32 fResizingMode;
	uint32 fFlags;
	BView* fParent = nullptr;
	BWindow* fWindow = nullptr;
	std::unique_ptr<Extra> fExtra;
	rgb_color fViewColor = {255, 255, 255, 255};
	rgb_color fHighColor = {0, 0, 0, 255};
	rgb_color fLowColor = {255, 255, 255, 255};
	BFont fFont;
	BPoint fPen;
	// Views in this one's subtree, itself included, whose host widget
	// follows their place (kit::follow_view): only they hear LayoutChanged().
	uint32 fFollowers = 0;
	bool fHidden = false;
	bool fFollows = false;
};
