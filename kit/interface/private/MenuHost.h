// The host menu bar of a BMenuBar: a QMenuBar on the window's canvas with a
// QMenu per menu and a QAction per item. Kit-internal.
#pragma once

#include <QKeySequence>
#include <QMenuBar>
#include <QPointer>

class BMenu;
class BMenuBar;
class BMenuItem;
class QAction;
class QWidget;

namespace kit {

class MenuHost {
public:
	MenuHost(BMenuBar* bar, QWidget* canvas);
	~MenuHost();
	MenuHost(const MenuHost&) = delete;
	MenuHost& operator=(const MenuHost&) = delete;

	// An item was added to the bar or one of its menus after the host was made.
	void ItemAdded(BMenuItem* item);
	// Height in pixels that the bar's items need.
	int FittedHeight() const;
	void Place();
	QMenuBar* Widget() const { return fWidget; }

	// The keys that invoke item (MenuItem.h); empty without a shortcut.
	static QKeySequence ShortcutOf(const BMenuItem* item);
	// The item's host action, or null while its bar has no host.
	static QAction* ActionOf(const BMenuItem* item);
	static void SetEnabled(BMenuItem* item, bool enabled);
	// The item's mark and tooltip as it holds them now.
	static void ShowMark(const BMenuItem* item);
	static void ShowToolTip(const BMenuItem* item);
	// The item is going away: so is its action (a submenu's with its menu).
	static void DeleteAction(BMenuItem* item);

private:
	void AddItems(BMenu* menu, QWidget* container);
	void AddItem(BMenuItem* item, QWidget* container);
	static void ForgetActions(BMenu* menu);

	BMenuBar* fBar;
	QPointer<QMenuBar> fWidget;
};

} // namespace kit
