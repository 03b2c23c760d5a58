// The menu bar across the top of a window (a host menu bar at its view's
// frame). With resizeToFit it takes the height of its items when it is
// added to a window; its frame then reports that height.
#pragma once

#include <memory>

#include "Menu.h"

class BMenuBar : public BMenu {
public:
	BMenuBar(BRect frame, const char* name,
		uint32 resizingMode = B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP,
		menu_layout layout = B_ITEMS_IN_ROW, bool resizeToFit = true);
	~BMenuBar() override;

protected:
	void AttachedToWindow() override;
	void LayoutChanged() override;
	void ItemAdded(BMenuItem* item) override;

private:
	friend class kit::MenuHost;

	void FitHeight();

	bool fResizeToFit;
	std::unique_ptr<kit::MenuHost> fHost;
};
