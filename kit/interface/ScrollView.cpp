#include "ScrollView.h"

namespace {

float border_width(border_style border)
{
	switch (border) {
		case B_PLAIN_BORDER:
			return 1;
		case B_FANCY_BORDER:
			return 2;
		default:
			return 0;
	}
}

BRect frame_around(const BView* target, bool horizontal, bool vertical, border_style border)
{
	if (target == nullptr)
		return BRect(0, 0, 0, 0);
	float width = border_width(border);
	BRect frame = target->Frame();
	frame.left -= width;
	frame.top -= width;
	frame.right += width + (vertical ? B_V_SCROLL_BAR_WIDTH : 0);
	frame.bottom += width + (horizontal ? B_H_SCROLL_BAR_HEIGHT : 0);
	return frame;
}

constexpr float kBorderTint = 1.59f; // the platform's fourth darker step

} // namespace

// The bars lie inside the border, beside the target: a horizontal one in the
// B_H_SCROLL_BAR_HEIGHT rows under it, a vertical one in the columns to its right.
BScrollView::BScrollView(const char* name, BView* target, uint32 resizingMode, uint32 flags,
	bool horizontal, bool vertical, border_style border)
	: BView(frame_around(target, horizontal, vertical, border), name, resizingMode,
		flags | B_WILL_DRAW),
	  fTarget(target),
	  fBorder(border)
{
	SetViewColor(B_PANEL_BACKGROUND_GREY);
	if (target == nullptr)
		return;
	float width = border_width(border);
	target->MoveTo(width, width);
	AddChild(target);
	BRect inner = target->Frame();
	if (horizontal) {
		BRect frame(inner.left, inner.bottom + 1, inner.right,
			inner.bottom + B_H_SCROLL_BAR_HEIGHT);
		fHorizontal = new BScrollBar(frame, "_HSB_", target, 0, 0, B_HORIZONTAL);
		AddChild(fHorizontal);
	}
	if (vertical) {
		BRect frame(inner.right + 1, inner.top, inner.right + B_V_SCROLL_BAR_WIDTH, inner.bottom);
		fVertical = new BScrollBar(frame, "_VSB_", target, 0, 0, B_VERTICAL);
		AddChild(fVertical);
	}
}

BScrollView::~BScrollView() = default;

BScrollBar* BScrollView::ScrollBar(orientation direction) const
{
	return direction == B_HORIZONTAL ? fHorizontal : fVertical;
}

void BScrollView::SetFont(const BFont* font, uint32 mask)
{
	BView::SetFont(font, mask);
	if (fTarget != nullptr)
		fTarget->SetFont(font, mask);
}

// Plain: a one-pixel line. Fancy: two rings, each dark at the top and left
// and light at the bottom and right, so the content looks sunk in.
void BScrollView::Draw(BRect)
{
	BRect bounds = Bounds();
	rgb_color base = ViewColor();
	if (fBorder == B_PLAIN_BORDER) {
		SetHighColor(tint_color(base, kBorderTint));
		StrokeRect(bounds);
		return;
	}
	if (fBorder != B_FANCY_BORDER)
		return;
	auto ring = [this](BRect rect, rgb_color dark, rgb_color light) {
		BeginLineArray(4);
		AddLine(BPoint(rect.left, rect.bottom), BPoint(rect.left, rect.top), dark);
		AddLine(BPoint(rect.left, rect.top), BPoint(rect.right, rect.top), dark);
		AddLine(BPoint(rect.right, rect.top), BPoint(rect.right, rect.bottom), light);
		AddLine(BPoint(rect.right, rect.bottom), BPoint(rect.left, rect.bottom), light);
		EndLineArray();
	};
	ring(bounds, tint_color(base, B_DARKEN_2_TINT), tint_color(base, B_LIGHTEN_2_TINT));
	bounds.left += 1;
	bounds.top += 1;
	bounds.right -= 1;
	bounds.bottom -= 1;
	ring(bounds, tint_color(base, kBorderTint), base);
}
