// A menu item (a host action). Picking it, or typing its shortcut anywhere in
// its window, invokes it: a copy of its message goes to its target, or to
// its window when it has none.
//
// Shortcuts follow the desktop's conventions. A lower-case character c with
// modifiers 0 is Ctrl+C, an upper-case one Ctrl+Shift+C. Keys the desktop
// reserves are not taken: Ctrl+W closes the window and Ctrl+A selects all,
// so an item that would get either moves to Ctrl+Alt with its character.
// The item sending B_QUIT_REQUESTED takes the desktop's quit key, Ctrl+Q.
#pragma once

#include <string>

#include "Invoker.h"

class BMenu;

namespace kit {
class MenuHost;
}

class BMenuItem : public BInvoker {
public:
	BMenuItem(const char* label, BMessage* message, char shortcut = 0, uint32 modifiers = 0);
	// Makes an item that opens a submenu; takes ownership of it.
	explicit BMenuItem(BMenu* submenu, BMessage* message = nullptr);
	~BMenuItem() override;

	const char* Label() const { return fLabel.c_str(); }
	char Shortcut(uint32* modifiers = nullptr) const;
	void SetEnabled(bool enabled);
	bool IsEnabled() const { return fEnabled; }
	// A marked item shows a check mark (a checkable host action, checked).
	// Picking it does not turn the mark over: its handler calls SetMarked.
	void SetMarked(bool marked);
	bool IsMarked() const { return fMarked; }
	// The kit's own: a text the host shows while the pointer rests on the
	// item, also while it is disabled (to say why); empty for none.
	void SetToolTip(const char* text);
	const char* ToolTip() const { return fToolTip.c_str(); }
	BMenu* Submenu() const { return fSubmenu; }
	BMenu* Menu() const { return fMenu; }
	bool IsSeparator() const { return fSeparator; }

	// Disabled items and items without a message post nothing.
	status_t Invoke() override;

protected:
	struct SeparatorTag {};
	explicit BMenuItem(SeparatorTag);

private:
	friend class BMenu;
	friend class kit::MenuHost;

	std::string fLabel;
	char fShortcut = 0;
	uint32 fModifiers = 0;
	bool fEnabled = true;
	// Once SetMarked was called the item can show a mark.
	bool fMarkable = false;
	bool fMarked = false;
	std::string fToolTip;
	bool fSeparator = false;
	BMenu* fSubmenu = nullptr;
	BMenu* fMenu = nullptr;
};

class BSeparatorItem : public BMenuItem {
public:
	BSeparatorItem();
};
