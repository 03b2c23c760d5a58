// A frame around a target view with optional scroll bars. It takes the
// target's frame, enlarged by the border and by the scroll bars (to the right
// for a vertical bar, downward for a horizontal one), and holds the target
// and the bars as its children.
#pragma once

#include "ScrollBar.h"

class BScrollView : public BView {
public:
	BScrollView(const char* name, BView* target, uint32 resizingMode = B_FOLLOW_LEFT_TOP,
		uint32 flags = 0, bool horizontal = false, bool vertical = false,
		border_style border = B_FANCY_BORDER);
	~BScrollView() override;

	BScrollBar* ScrollBar(orientation direction) const;
	BView* Target() const { return fTarget; }
	border_style Border() const { return fBorder; }

	// Applies to the target too: the scroll view shows no text of its own.
	void SetFont(const BFont* font, uint32 mask = B_FONT_ALL) override;

	void Draw(BRect updateRect) override;

private:
	BView* fTarget;
	BScrollBar* fHorizontal = nullptr;
	BScrollBar* fVertical = nullptr;
	border_style fBorder;
};
