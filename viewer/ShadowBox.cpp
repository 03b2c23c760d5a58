/*
 * Paints a chart bar and works out lazily where its caption goes. Changes of text, size or
 * rotation only set recalc, and the next Draw() calls CalcTextPoint() before it uses the point.
 */
#include "ShadowBox.h"

myShadowBox::myShadowBox(BRect frame, const char* name, uint32 resizingMode, uint32 flags)
	: BView(frame, name, resizingMode, flags)
{
}

myShadowBox::~myShadowBox() = default;

void myShadowBox::SetText(const char* caption)
{
	text = caption;
	hasText = true;
	recalc = true;
}

void myShadowBox::SetRect(BRect frame)
{
	if (Frame().LeftTop() != frame.LeftTop())
		MoveFrameTo(frame.left, frame.top);
	// Frame() is read again after the move, so a bar that only moved is not resized. Growing from
	// (2, 50, 20, 100) to (2, 30, 20, 100) takes both calls: the move gives a bottom of 80, the
	// resize brings it back to 100.
	if (Frame().RightBottom() != frame.RightBottom())
		ResizeFrameTo(frame.right - frame.left, frame.bottom - frame.top);
	recalc = true;
}

void myShadowBox::MoveFrameTo(float left, float top)
{
	MoveTo(left, top);
}

void myShadowBox::ResizeFrameTo(float width, float height)
{
	ResizeTo(width, height);
}

void myShadowBox::SetTextRotation(float degrees)
{
	rotation = degrees;
	BFont font;
	font.SetRotation(degrees);
	// The mask applies the rotation alone and leaves the view's font family and size as they are.
	SetFont(&font, B_FONT_ROTATION);
	recalc = true;
}

void myShadowBox::CalcTextPoint()
{
	font_height height;
	GetFontHeight(&height);
	const BRect bounds = Bounds();
	if (rotation == 0) {
		const float width = hasText ? StringWidth(text.c_str()) : 0;
		// A caption 40 wide in a bar 60 wide starts at 10; one wider than the bar starts left of
		// it and overhangs on both sides.
		textPoint.x = ((bounds.right - bounds.left) - width) * 0.5f;
		textPoint.y = bounds.bottom - (height.descent + 2);
	} else {
		// A turned caption starts two pixels above the lower edge, with its baseline one text
		// height from the left.
		textPoint.x = height.ascent + height.descent;
		textPoint.y = (bounds.bottom - bounds.top) - 2;
	}
	recalc = false;
}

void myShadowBox::Draw(BRect)
{
	const rgb_color color = ViewColor();
	const rgb_color light = tint_color(color, B_LIGHTEN_2_TINT);
	const rgb_color dark = tint_color(color, B_DARKEN_2_TINT);
	const BRect b = Bounds();
	if (recalc)
		CalcTextPoint();
	SetHighColor(kCaptionColor);
	SetLowColor(color);
	if (hasText) {
		MovePenTo(textPoint);
		DrawString(text.c_str(), nullptr);
	}
	// The frame is drawn last and covers the caption where they meet.
	BeginLineArray(4);
	AddLine(BPoint(b.right, b.top), BPoint(b.right, b.bottom), dark);
	AddLine(BPoint(b.right, b.bottom), BPoint(b.left, b.bottom), dark);
	AddLine(BPoint(b.left, b.bottom), BPoint(b.left, b.top), light);
	AddLine(BPoint(b.left, b.top), BPoint(b.right, b.top), light);
	EndLineArray();
}
