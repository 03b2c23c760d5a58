#include "ListView.h"

#include "ListHost.h"
#include "ViewHost.h"

BListItem::BListItem(uint32 outlineLevel, bool expanded)
	: fLevel(outlineLevel),
	  fExpanded(expanded)
{
}

BListItem::~BListItem() = default;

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
	for (BListItem* item : fItems)
		delete item;
}

void BListView::AddItemsMadeOnDemand(int32 count, std::function<BListItem*(int32 i)> make)
{
	if (count <= 0 || !make)
		return;
	MakeAllItems();
	fMakeFrom = CountItems();
	fMake = std::move(make);
	fItems.resize(fItems.size() + static_cast<size_t>(count), nullptr);
	if (fHost != nullptr)
		fHost->ItemsChanged();
}

void BListView::MakeAllItems()
{
	if (!fMake)
		return;
	for (int32 i = fMakeFrom; i < CountItems(); i++)
		ItemAt(i);
	fMake = nullptr;
}

bool BListView::AddItem(BListItem* item)
{
	if (item == nullptr)
		return false;
	fItems.push_back(item);
	if (fHost != nullptr)
		fHost->ItemsChanged();
	return true;
}

BListItem* BListView::RemoveItem(int32 index)
{
	if (index < 0 || index >= CountItems())
		return nullptr;
	// The items after it move up: none is left for make to make.
	MakeAllItems();
	BListItem* item = ItemAt(index);
	fItems.erase(fItems.begin() + index);
	item->fSelected = false;
	if (fHost != nullptr)
		fHost->ItemsChanged();
	return item;
}

int32 BListView::CountItems() const
{
	return static_cast<int32>(fItems.size());
}

BListItem* BListView::ItemAt(int32 index) const
{
	if (index < 0 || static_cast<size_t>(index) >= fItems.size())
		return nullptr;
	BListItem*& item = fItems[static_cast<size_t>(index)];
	if (item == nullptr)
		item = fMake(index - fMakeFrom);
	return item;
}

void BListView::MarkSelected(int32 index, bool selected)
{
	if (!selected && !IsItemSelected(index))
		return;
	if (BListItem* item = ItemAt(index))
		item->fSelected = selected;
}

void BListView::Select(int32 index, bool extend)
{
	BListItem* item = ItemAt(index);
	if (item == nullptr)
		return;
	if (!extend || fType == B_SINGLE_SELECTION_LIST) {
		for (BListItem* other : fItems) {
			if (other != nullptr)
				other->fSelected = false;
		}
	}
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
	for (BListItem* item : fItems) {
		if (item != nullptr)
			item->fSelected = false;
	}
	if (fHost != nullptr)
		fHost->ShowSelection();
}

bool BListView::IsItemSelected(int32 index) const
{
	// An item still to be made is not selected.
	if (index < 0 || static_cast<size_t>(index) >= fItems.size())
		return false;
	const BListItem* item = fItems[static_cast<size_t>(index)];
	return item != nullptr && item->fSelected;
}

int32 BListView::CurrentSelection(int32 n) const
{
	if (n < 0)
		return -1;
	for (size_t i = 0; i < fItems.size(); i++) {
		if (fItems[i] != nullptr && fItems[i]->fSelected && n-- == 0)
			return static_cast<int32>(i);
	}
	return -1;
}

void BListView::SetFont(const BFont* font, uint32 mask)
{
	BView::SetFont(font, mask);
	if (fHost != nullptr)
		fHost->ApplyFont();
}

void BListView::AttachedToWindow()
{
	LayoutChanged();
}

void BListView::LayoutChanged()
{
	kit::follow_view(this, fHost);
}
