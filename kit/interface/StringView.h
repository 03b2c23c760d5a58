// A line of text drawn by the kit on the window's canvas.
#pragma once

#include <string>

#include "View.h"

class BStringView : public BView {
public:
	BStringView(BRect frame, const char* name, const char* text,
		uint32 resizingMode = B_FOLLOW_LEFT_TOP, uint32 flags = B_WILL_DRAW);

	// Keeps a copy; null is the empty text.
	void SetText(const char* text);
	const char* Text() const;
	void SetAlignment(alignment flag);
	alignment Alignment() const { return fAlignment; }

	void Draw(BRect updateRect) override;

	// Not in the application API: how much narrower than the font sets it
	// the text is drawn, so that it fits the bounds; 1 when it fits as it
	// is, never below kLeastWidthFactor, where the bounds clip the rest.
	float WidthFactor() const;
	static constexpr float kLeastWidthFactor = 0.55f;

private:
	std::string fText;
	alignment fAlignment = B_ALIGN_LEFT;
};
