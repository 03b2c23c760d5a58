// A menu: items in a column (or, for a menu bar, in a row).
#pragma once

#include <vector>

#include "MenuItem.h"
#include "View.h"

enum menu_layout { B_ITEMS_IN_ROW = 0, B_ITEMS_IN_COLUMN = 1, B_ITEMS_IN_MATRIX = 2 };

class BMenu : public BView {
public:
	explicit BMenu(const char* name, menu_layout layout = B_ITEMS_IN_COLUMN);
	// Deletes the items (and with them their submenus and messages).
	~BMenu() override;

	// The menu takes ownership.
	bool AddItem(BMenuItem* item);
	// Adds submenu as an item of its own name.
	bool AddItem(BMenu* submenu);
	bool AddSeparatorItem();
	int32 CountItems() const;
	BMenuItem* ItemAt(int32 index) const;
	BMenuItem* FindItem(const char* label) const;
	BMenuItem* FindItem(uint32 command) const;
	menu_layout Layout() const { return fLayout; }
	// The item that holds this menu, or null.
	BMenuItem* Superitem() const { return fSuperitem; }

protected:
	BMenu(BRect frame, const char* name, uint32 resizingMode, uint32 flags, menu_layout layout);
	// For the host: an item was added.
	virtual void ItemAdded(BMenuItem* item);

private:
	friend class BMenuItem;
	friend class kit::MenuHost;

	std::vector<BMenuItem*> fItems;
	menu_layout fLayout;
	BMenuItem* fSuperitem = nullptr;
};
