#include "MenuHost.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <cctype>
#include <string>
#include <unordered_map>

#include "AppDefs.h"
#include "FontAccess.h"
#include "MenuBar.h"
#include "ViewHost.h"

namespace kit {

namespace {

// Each item's host action while its bar has a host. The item's public class
// carries nothing of the host.
std::unordered_map<const BMenuItem*, QAction*>& host_actions()
{
	static std::unordered_map<const BMenuItem*, QAction*> actions;
	return actions;
}

QString action_text(const char* label)
{
	// '&' would mark a mnemonic.
	return QString::fromUtf8(label).replace(QLatin1Char('&'), QLatin1String("&&"));
}

// The menu that holds menu's items on the host, or null.
QWidget* container_of(BMenu* menu, QMenuBar* bar)
{
	if (menu->Superitem() == nullptr)
		return bar;
	QAction* action = MenuHost::ActionOf(menu->Superitem());
	return action != nullptr ? action->menu() : nullptr;
}

} // namespace

MenuHost::MenuHost(BMenuBar* bar, QWidget* canvas) : fBar(bar), fWidget(new QMenuBar(canvas))
{
	// The bar stays in the window even where the desktop offers a global menu.
	fWidget->setNativeMenuBar(false);
	fWidget->setFont(FontAccess::ToQFont(*be_plain_font));
	AddItems(bar, fWidget);
}

MenuHost::~MenuHost()
{
	ForgetActions(fBar);
	delete fWidget.data();
}

void MenuHost::ForgetActions(BMenu* menu)
{
	for (BMenuItem* item : menu->fItems) {
		host_actions().erase(item);
		if (item->fSubmenu != nullptr)
			ForgetActions(item->fSubmenu);
	}
}

void MenuHost::AddItems(BMenu* menu, QWidget* container)
{
	for (BMenuItem* item : menu->fItems)
		AddItem(item, container);
}

void MenuHost::AddItem(BMenuItem* item, QWidget* container)
{
	QAction* action;
	if (item->fSeparator) {
		action = new QAction(fWidget);
		action->setSeparator(true);
	} else if (item->fSubmenu != nullptr) {
		auto* menu = new QMenu(action_text(item->Label()), fWidget);
		// Items' tooltips say why they are disabled.
		menu->setToolTipsVisible(true);
		action = menu->menuAction();
		AddItems(item->fSubmenu, menu);
	} else {
		action = new QAction(action_text(item->Label()), fWidget);
		action->setShortcut(ShortcutOf(item));
		// Qt turns a checkable action's check over when it is triggered; the
		// item's mark stays what the item holds until SetMarked.
		QObject::connect(action, &QAction::triggered, [item, action] {
			action->setChecked(item->fMarked);
			item->Invoke();
		});
	}
	action->setEnabled(item->fEnabled);
	host_actions()[item] = action;
	ShowMark(item);
	ShowToolTip(item);
	container->addAction(action);
}

void MenuHost::ItemAdded(BMenuItem* item)
{
	if (QWidget* container = container_of(item->fMenu, fWidget))
		AddItem(item, container);
}

// Measuring a bar shapes every title: the bars of a program's windows,
// which show the same titles in the same font and style, are measured once.
int MenuHost::FittedHeight() const
{
	static std::unordered_map<std::string, int> heights;
	std::string titles;
	for (const BMenuItem* item : fBar->fItems) {
		titles += item->fSeparator ? '-' : '+';
		titles += item->Label();
		titles += '\n';
	}
	auto known = heights.find(titles);
	if (known != heights.end())
		return known->second;
	const int height = fWidget->sizeHint().height();
	heights.emplace(std::move(titles), height);
	return height;
}

void MenuHost::Place()
{
	ViewHost::Place(fWidget, fBar);
}

// Lower case c is Ctrl+C, upper case Ctrl+Shift+C; Ctrl+W (close) and Ctrl+A
// (select all) stay the desktop's and such items take Ctrl+Alt instead.
QKeySequence MenuHost::ShortcutOf(const BMenuItem* item)
{
	if (item->Command() == B_QUIT_REQUESTED)
		return QKeySequence(Qt::CTRL | Qt::Key_Q);
	unsigned char shortcut = static_cast<unsigned char>(item->fShortcut);
	if (shortcut <= ' ' || shortcut >= 0x7f)
		return QKeySequence();
	Qt::KeyboardModifiers modifiers = Qt::ControlModifier;
	if (std::isupper(shortcut))
		modifiers |= Qt::ShiftModifier;
	auto key = static_cast<Qt::Key>(std::toupper(shortcut));
	if (modifiers == Qt::ControlModifier && (key == Qt::Key_W || key == Qt::Key_A))
		modifiers |= Qt::AltModifier;
	return QKeySequence(QKeyCombination(modifiers, key));
}

QAction* MenuHost::ActionOf(const BMenuItem* item)
{
	auto found = host_actions().find(item);
	return found != host_actions().end() ? found->second : nullptr;
}

void MenuHost::SetEnabled(BMenuItem* item, bool enabled)
{
	if (QAction* action = ActionOf(item))
		action->setEnabled(enabled);
}

void MenuHost::ShowMark(const BMenuItem* item)
{
	QAction* action = ActionOf(item);
	if (action == nullptr || !item->fMarkable)
		return;
	action->setCheckable(true);
	action->setChecked(item->fMarked);
}

void MenuHost::ShowToolTip(const BMenuItem* item)
{
	if (QAction* action = ActionOf(item); action != nullptr && !item->fToolTip.empty())
		action->setToolTip(QString::fromStdString(item->fToolTip));
	else if (action != nullptr)
		action->setToolTip(QString::fromUtf8(item->Label()));
}

void MenuHost::DeleteAction(BMenuItem* item)
{
	QAction* action = ActionOf(item);
	host_actions().erase(item);
	if (action == nullptr)
		return;
	if (QMenu* menu = action->menu())
		delete menu;
	else
		delete action;
}

} // namespace kit
