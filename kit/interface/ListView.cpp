/*
 * Keeps a list's items and their selected flags, and tells the host, while there is one, what to
 * show anew. Positions run over two stores: fItems first, then fOnDemand further positions whose
 * items are made when first reached and kept in fMade. Adding or removing first folds the second
 * store into the first through MakeAllItems. The selected flag lives in the item, so a position
 * without an item counts as not selected.
 */
#include "ListView.h"

#include <algorithm>
#include <climits>

#include "ListHost.h"
#include "ViewHost.h"

BListItem::BListItem(uint32 outlineLevel, bool expanded) : fLevel(outlineLevel), fExpanded(expanded)
{
}

BListItem::~BListItem() = default;

void BListItem::SetTextColor(rgb_color color)
{
	fTextColor = color;
	fHasTextColor = true;
}

void BListItem::SetToolTip(const char* text)
{
	fToolTip = text != nullptr ? text : "";
}

BStringItem::BStringItem(const char* text, uint32 outlineLevel, bool expanded)
	: BListItem(outlineLevel, expanded),
	  fText(text != nullptr ? text : "")
{
}

void BStringItem::SetText(const char* text)
{
	fText = text != nullptr ? text : "";
}

BListView::BListView(BRect frame, const char* name, list_view_type type, uint32 resizingMode,
	uint32 flags)
	: BView(frame, name, resizingMode, flags),
	  fType(type)
{
}

BListView::~BListView()
{
	// The host reads the items while it goes.
	fHost.reset();
	ForEachMade([](BListItem* item) { delete item; });
}

template<typename F>
void BListView::ForEachMade(F f) const
{
	for (BListItem* item : fItems)
		f(item);
	for (const auto& made : fMade)
		f(made.second);
}

void BListView::AddItemsMadeOnDemand(int32 count, std::function<BListItem*(int32 i)> make)
{
	// CountItems() is an int32, so the total must not pass INT32_MAX: a list of 10 items takes at
	// most 2147483637 more.
	count = std::min(count, INT32_MAX - CountItems());
	if (count <= 0 || !make)
		return;
	// fOnDemand and fMake describe a single batch, so an earlier one is made in full before this
	// one replaces it.
	MakeAllItems();
	fOnDemand = count;
	fMake = std::move(make);
	if (fHost != nullptr)
		fHost->ItemsChanged();
}

void BListView::MakeAllItems()
{
	if (fOnDemand == 0)
		return;
	fItems.reserve(fItems.size() + static_cast<size_t>(fOnDemand));
	for (int32 i = 0; i < fOnDemand; i++) {
		// An item made earlier keeps its object, and with it its selection and the pointers handed
		// out. With three on demand and only position 1 made, fMake runs for 0 and 2.
		auto made = fMade.find(i);
		fItems.push_back(made != fMade.end() ? made->second : fMake(i));
	}
	// fItems holds these pointers now; left here as well, they would be deleted twice.
	fMade.clear();
	fOnDemand = 0;
	fMake = nullptr;
}

bool BListView::AddItem(BListItem* item)
{
	if (item == nullptr)
		return false;
	MakeAllItems();
	fItems.push_back(item);
	if (fHost != nullptr)
		fHost->ItemsChanged();
	return true;
}

BListItem* BListView::RemoveItem(int32 index)
{
	if (index < 0 || index >= CountItems())
		return nullptr;
	// From here each position lies in fItems, so index can be used there directly.
	MakeAllItems();
	BListItem* item = fItems[static_cast<size_t>(index)];
	fItems.erase(fItems.begin() + index);
	item->fSelected = false;
	if (fHost != nullptr)
		fHost->ItemsChanged();
	return item;
}

int32 BListView::CountItems() const
{
	return static_cast<int32>(fItems.size()) + fOnDemand;
}

BListItem* BListView::ItemAt(int32 index) const
{
	if (index < 0 || index >= CountItems())
		return nullptr;
	const int32 added = static_cast<int32>(fItems.size());
	if (index < added)
		return fItems[static_cast<size_t>(index)];
	// A position not reached before gets a null slot, which the reference then fills: with 5 items
	// in fItems, index 7 is entry 2 and calls fMake(2).
	BListItem*& item = fMade[index - added];
	if (item == nullptr)
		item = fMake(index - added);
	return item;
}

void BListView::MarkSelected(int32 index, bool selected)
{
	// Going through ItemAt would make an item just to clear a flag it does not have.
	if (!selected && !IsItemSelected(index))
		return;
	if (BListItem* item = ItemAt(index))
		item->fSelected = selected;
}

void BListView::Select(int32 index, bool extend)
{
	// Fetched before anything is cleared, so an index out of range leaves the selection as it was.
	BListItem* item = ItemAt(index);
	if (item == nullptr)
		return;
	if (!extend || fType == B_SINGLE_SELECTION_LIST)
		ForEachMade([](BListItem* other) { other->fSelected = false; });
	item->fSelected = true;
	if (fHost != nullptr)
		fHost->ShowSelection();
}

void BListView::Deselect(int32 index)
{
	if (!IsItemSelected(index))
		return;
	ItemAt(index)->fSelected = false;
	if (fHost != nullptr)
		fHost->ShowSelection();
}

void BListView::DeselectAll()
{
	ForEachMade([](BListItem* item) { item->fSelected = false; });
	if (fHost != nullptr)
		fHost->ShowSelection();
}

bool BListView::IsItemSelected(int32 index) const
{
	const int32 added = static_cast<int32>(fItems.size());
	if (index >= 0 && index < added)
		return fItems[static_cast<size_t>(index)]->fSelected;
	// An item still to be made is not selected.
	auto made = fMade.find(index - added);
	return index >= added && made != fMade.end() && made->second->fSelected;
}

int32 BListView::CurrentSelection(int32 n) const
{
	if (n < 0)
		return -1;
	for (size_t i = 0; i < fItems.size(); i++) {
		// n goes down only at selected items: with 2 and 5 selected, n = 1 passes 2 and returns 5.
		if (fItems[i]->fSelected && n-- == 0)
			return static_cast<int32>(i);
	}
	// The map is sorted by position, so this goes on in list order.
	for (const auto& made : fMade) {
		if (made.second->fSelected && n-- == 0)
			return static_cast<int32>(fItems.size()) + made.first;
	}
	return -1;
}

void BListView::SetFont(const BFont* font, uint32 mask)
{
	BView::SetFont(font, mask);
	if (fHost != nullptr)
		fHost->ApplyFont();
}

void BListView::InvalidateItem(int32 index)
{
	if (fHost != nullptr && index >= 0 && index < CountItems())
		fHost->InvalidateRow(index);
}

void BListView::SetMarkColumn(bool reserved)
{
	if (reserved == fMarkColumn)
		return;
	fMarkColumn = reserved;
	if (fHost != nullptr)
		fHost->ItemsChanged();
}

void BListView::AttachedToWindow()
{
	LayoutChanged();
}

void BListView::LayoutChanged()
{
	kit::follow_view(this, fHost);
}
