/*
 * Keeps a menu item's state in its own fields and passes each change on to the matching host
 * action. MenuHost ignores items without an action, so an item can be set up before its bar has a
 * host.
 */
#include "MenuItem.h"

#include "Menu.h"
#include "MenuHost.h"
#include "Window.h"

BMenuItem::BMenuItem(const char* label, BMessage* message, char shortcut, uint32 modifiers)
	: BInvoker(message),
	  fLabel(label != nullptr ? label : ""),
	  fShortcut(shortcut),
	  fModifiers(modifiers)
{
}

BMenuItem::BMenuItem(BMenu* submenu, BMessage* message)
	: BInvoker(message),
	  fLabel(submenu != nullptr ? submenu->Name() : ""),
	  fSubmenu(submenu)
{
	if (submenu != nullptr)
		submenu->fSuperitem = this;
}

BMenuItem::BMenuItem(SeparatorTag) : BInvoker(nullptr), fSeparator(true)
{
}

BMenuItem::~BMenuItem()
{
	// Drops the host's map entry too, so a later item at the same address can't find a stale
	// action.
	kit::MenuHost::DeleteAction(this);
	delete fSubmenu;
}

char BMenuItem::Shortcut(uint32* modifiers) const
{
	if (modifiers != nullptr)
		*modifiers = fModifiers;
	return fShortcut;
}

void BMenuItem::SetEnabled(bool enabled)
{
	fEnabled = enabled;
	kit::MenuHost::SetEnabled(this, enabled);
}

void BMenuItem::SetMarked(bool marked)
{
	// Set even when marked is false: ShowMark skips items that were never marked or unmarked.
	fMarkable = true;
	fMarked = marked;
	kit::MenuHost::ShowMark(this);
}

void BMenuItem::SetToolTip(const char* text)
{
	fToolTip = text != nullptr ? text : "";
	kit::MenuHost::ShowToolTip(this);
}

// Without a target of its own the message goes to the item's window.
status_t BMenuItem::Invoke()
{
	if (!fEnabled || Message() == nullptr)
		return B_BAD_VALUE;
	if (Target() != nullptr)
		return BInvoker::Invoke();
	// Climbs from submenu to superitem to that item's menu, since only the outermost menu is asked
	// for the window.
	const BMenu* menu = fMenu;
	while (menu != nullptr && menu->Superitem() != nullptr)
		menu = menu->Superitem()->Menu();
	if (menu == nullptr || menu->Window() == nullptr)
		return B_BAD_VALUE;
	return menu->Window()->PostMessage(Message());
}

BSeparatorItem::BSeparatorItem() : BMenuItem(SeparatorTag())
{
}
