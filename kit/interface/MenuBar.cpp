/*
 * Ties the menu tree to a host menu bar and, when asked, fits the view's height to it.
 */
#include "MenuBar.h"

#include "MenuHost.h"
#include "ViewHost.h"
#include "Window.h"

BMenuBar::BMenuBar(BRect frame, const char* name, uint32 resizingMode, menu_layout layout,
	bool resizeToFit)
	: BMenu(frame, name, resizingMode, 0, layout),
	  fResizeToFit(resizeToFit)
{
}

BMenuBar::~BMenuBar()
{
}

void BMenuBar::AttachedToWindow()
{
	if (Window()->fKeyMenuBar == nullptr)
		Window()->fKeyMenuBar = this;
	LayoutChanged();
}

void BMenuBar::LayoutChanged()
{
	if (kit::follow_view(this, fHost) && fResizeToFit) {
		FitHeight();
		fHost->Place();
	}
}

void BMenuBar::ItemAdded(BMenuItem* item)
{
	// Items added before the host exists are not lost: the MenuHost constructor adds the whole
	// tree.
	if (fHost == nullptr)
		return;
	fHost->ItemAdded(item);
	if (fResizeToFit)
		FitHeight();
}

void BMenuBar::FitHeight()
{
	// A frame's height is one less than its pixel rows: 24 rows give 23.
	ResizeTo(Frame().Width(), static_cast<float>(fHost->FittedHeight() - 1));
}
