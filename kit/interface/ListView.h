// A list of items (a host widget at its view's frame that paints the items in
// sight straight from them, so that a million lines open at once). Its scroll
// position is in pixels; the scroll bars that target it span its lines, step
// by a line and a page, and follow it however it scrolls.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "View.h"

namespace kit {
class ListHost;
class ListSelection;
} // namespace kit

// A mark drawn before an item's text, in the item's text colour: a small
// filled dot or a cross. Not in the application API, which draws items
// through a hook the kit does not offer; the names are the kit's.
enum item_mark { B_NO_ITEM_MARK = 0, B_DOT_ITEM_MARK = 1, B_CROSS_ITEM_MARK = 2 };

class BListItem {
public:
	explicit BListItem(uint32 outlineLevel = 0, bool expanded = true);
	virtual ~BListItem();

	uint32 OutlineLevel() const { return fLevel; }
	bool IsExpanded() const { return fExpanded; }
	bool IsSelected() const { return fSelected; }
	// The text the list shows for the item.
	virtual const char* DisplayText() const = 0;

	// The tooltip shown while the pointer rests on the item's row; null or
	// "" removes it (the list's own, if it has one, shows then).
	void SetToolTip(const char* text);
	// The text set, or null. An item may make its text only when asked.
	virtual const char* ToolTip() const { return fToolTip.empty() ? nullptr : fToolTip.c_str(); }

	// The colour of the item's text and mark while it is not selected; a
	// selected row is drawn as the style draws selected rows. Without one
	// (the default) the text has the style's colour. A change to an item
	// already shown shows after BListView::InvalidateItem().
	void SetTextColor(rgb_color color);
	void UnsetTextColor() { fHasTextColor = false; }
	bool HasTextColor() const { return fHasTextColor; }
	rgb_color TextColor() const { return fTextColor; }
	// The mark before the text; the text itself stays as it is.
	void SetMark(item_mark mark) { fMark = mark; }
	item_mark Mark() const { return fMark; }

private:
	friend class BListView;
	uint32 fLevel;
	bool fExpanded;
	bool fSelected = false;
	bool fHasTextColor = false;
	item_mark fMark = B_NO_ITEM_MARK;
	rgb_color fTextColor = {0, 0, 0, 255};
	std::string fToolTip;
};

class BStringItem : public BListItem {
public:
	// Keeps its own copy of text.
	explicit BStringItem(const char* text, uint32 outlineLevel = 0, bool expanded = true);

	const char* Text() const { return fText.c_str(); }
	void SetText(const char* text);
	const char* DisplayText() const override { return Text(); }

private:
	std::string fText;
};

enum list_view_type { B_SINGLE_SELECTION_LIST = 0, B_MULTIPLE_SELECTION_LIST = 1 };

class BListView : public BView {
public:
	BListView(BRect frame, const char* name, list_view_type type = B_SINGLE_SELECTION_LIST,
		uint32 resizingMode = B_FOLLOW_LEFT_TOP,
		uint32 flags = B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE);
	// Deletes the items: the list owns what was added to it.
	~BListView() override;

	// Appends; the list takes ownership.
	bool AddItem(BListItem* item);
	// Appends count items that make(i) makes, i from 0, each when the list
	// first reaches it (shows, selects or is asked for it): a list of a
	// million lines holds the few it has shown. Any other change to the
	// items (adding, removing) first makes those still to be made.
	void AddItemsMadeOnDemand(int32 count, std::function<BListItem*(int32 i)> make);
	BListItem* RemoveItem(int32 index);
	int32 CountItems() const;
	BListItem* ItemAt(int32 index) const;
	list_view_type ListType() const { return fType; }

	// Selects index; with extend the selection grows (multiple lists only).
	void Select(int32 index, bool extend = false);
	void Deselect(int32 index);
	void DeselectAll();
	bool IsItemSelected(int32 index) const;
	// The n-th selected index in list order, or -1.
	int32 CurrentSelection(int32 n = 0) const;

	void SetFont(const BFont* font, uint32 mask = B_FONT_ALL) override;

	// Repaints the item's row: after a change of its text, colour or mark.
	void InvalidateItem(int32 index);

	// Whether every row leaves room for a mark before its text, so that the
	// texts of rows with and without one line up. Off by default: then a
	// row's text starts at the left, and a mark pushes its own row's text
	// to the right. Not in the application API.
	void SetMarkColumn(bool reserved);
	bool HasMarkColumn() const { return fMarkColumn; }

protected:
	void AttachedToWindow() override;
	void LayoutChanged() override;

private:
	friend class kit::ListHost;
	friend class kit::ListSelection;

	void MarkSelected(int32 index, bool selected);
	// Makes every item still to be made.
	void MakeAllItems();
	// Calls f for every item made, in the list's order.
	template<typename F>
	void ForEachMade(F f) const;

	list_view_type fType;
	bool fMarkColumn = false;
	std::vector<BListItem*> fItems;
	// The items on demand follow fItems: fOnDemand of them, fMade those made
	// (by position among them) by fMake.
	int32 fOnDemand = 0;
	mutable std::map<int32, BListItem*> fMade;
	std::function<BListItem*(int32)> fMake;
	std::unique_ptr<kit::ListHost> fHost;
};
