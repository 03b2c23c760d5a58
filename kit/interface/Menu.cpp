/*
 * Holds a menu's items in order, deletes them with the menu and finds them by label or command.
 * Each way of adding ends in AddItem(BMenuItem*), which links the item to its menu and then calls
 * ItemAdded. From a submenu that call climbs through fSuperitem to the menu above.
 */
#include "Menu.h"

#include <cstring>

BMenu::BMenu(const char* name, menu_layout layout)
	: BView(BRect(0, 0, 0, 0), name, B_FOLLOW_NONE, 0),
	  fLayout(layout)
{
}

BMenu::BMenu(BRect frame, const char* name, uint32 resizingMode, uint32 flags, menu_layout layout)
	: BView(frame, name, resizingMode, flags),
	  fLayout(layout)
{
}

BMenu::~BMenu()
{
	for (BMenuItem* item : fItems)
		delete item;
}

bool BMenu::AddItem(BMenuItem* item)
{
	// An item already in a menu is refused, as both menus would delete it. After false it still
	// belongs to the caller.
	if (item == nullptr || item->fMenu != nullptr)
		return false;
	item->fMenu = this;
	fItems.push_back(item);
	ItemAdded(item);
	return true;
}

bool BMenu::AddItem(BMenu* submenu)
{
	// Tested before the new item is made, so a refused submenu leaves none behind.
	if (submenu == nullptr || submenu->fSuperitem != nullptr)
		return false;
	return AddItem(new BMenuItem(submenu));
}

bool BMenu::AddSeparatorItem()
{
	return AddItem(new BSeparatorItem());
}

int32 BMenu::CountItems() const
{
	return static_cast<int32>(fItems.size());
}

BMenuItem* BMenu::ItemAt(int32 index) const
{
	if (index < 0 || static_cast<size_t>(index) >= fItems.size())
		return nullptr;
	return fItems[index];
}

// Both searches go into the submenus too.
BMenuItem* BMenu::FindItem(const char* label) const
{
	if (label == nullptr)
		return nullptr;
	// Each item is compared before its submenu is searched, and the first match ends the search.
	for (BMenuItem* item : fItems) {
		if (!item->IsSeparator() && std::strcmp(item->Label(), label) == 0)
			return item;
		if (item->Submenu() != nullptr) {
			if (BMenuItem* found = item->Submenu()->FindItem(label))
				return found;
		}
	}
	return nullptr;
}

BMenuItem* BMenu::FindItem(uint32 command) const
{
	for (BMenuItem* item : fItems) {
		if (item->Message() != nullptr && item->Command() == command)
			return item;
		if (item->Submenu() != nullptr) {
			if (BMenuItem* found = item->Submenu()->FindItem(command))
				return found;
		}
	}
	return nullptr;
}

// A menu tells the bar it belongs to, which gives the item its host action.
void BMenu::ItemAdded(BMenuItem* item)
{
	if (fSuperitem != nullptr && fSuperitem->Menu() != nullptr)
		fSuperitem->Menu()->ItemAdded(item);
}
