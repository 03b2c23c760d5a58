#include "StringView.h"

#include <algorithm>

BStringView::BStringView(BRect frame, const char* name, const char* text, uint32 resizingMode,
	uint32 flags)
	: BView(frame, name, resizingMode, flags),
	  fText(text != nullptr ? text : "")
{
}

void BStringView::SetText(const char* text)
{
	if (text == nullptr)
		text = "";
	if (fText == text)
		return;
	fText = text;
	Invalidate();
}

const char* BStringView::Text() const
{
	return fText.c_str();
}

void BStringView::SetAlignment(alignment flag)
{
	if (flag == fAlignment)
		return;
	fAlignment = flag;
	Invalidate();
}

float BStringView::WidthFactor() const
{
	const float width = StringWidth(fText.c_str());
	const float room = Bounds().Width() + 1;
	return width > room ? std::max(room / width, kLeastWidthFactor) : 1;
}

// The text stands on one baseline, centred vertically in the bounds and
// placed across them as the alignment says; a text wider than the bounds is
// drawn narrower to fit, as far as WidthFactor() goes, and the bounds clip
// the rest.
void BStringView::Draw(BRect)
{
	if (fText.empty())
		return;
	BRect bounds = Bounds();
	font_height height;
	GetFontHeight(&height);
	const float factor = WidthFactor();
	float width = StringWidth(fText.c_str()) * factor;
	float room = bounds.Width() + 1 - width;
	float x = bounds.left;
	if (fAlignment == B_ALIGN_RIGHT)
		x += room;
	else if (fAlignment == B_ALIGN_CENTER)
		x += room / 2;
	float y
		= bounds.top + (bounds.Height() + 1 - (height.ascent + height.descent)) / 2 + height.ascent;
	MovePenTo(x, y);
	DrawStringCondensed(fText.c_str(), factor);
}
