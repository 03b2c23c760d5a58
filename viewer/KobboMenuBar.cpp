#include "KobboMenuBar.h"

#include <AppDefs.h>
#include <Application.h>
#include <Menu.h>
#include <MenuItem.h>
#include <vector>

#include "KobboDefs.h"
#include "WindowSlots.h"

namespace {

// One line of a menu: a separator when label is null; an item without a
// message is shown disabled.
struct MenuLine {
	const char* label;
	char shortcut;
	uint32 message;
};

const MenuLine kSeparator = {nullptr, 0, 0};

const MenuLine kFileMenu[] = {
	{"save logfile", 'S', 0},
	kSeparator,
	{"About Uptraq", 'A', B_ABOUT_REQUESTED},
	kSeparator,
	{"Quit Uptraq", 'Q', B_QUIT_REQUESTED},
};

// A slot's item in the "Window" menu: its label, shortcut and open message.
MenuLine slot_line(int32 kind)
{
	const SlotSpec& slot = *SlotSpecOfKind(kind);
	return {slot.menuLabel != nullptr ? slot.menuLabel : slot.title, slot.shortcut,
		slot.openMessage};
}

std::vector<MenuLine> window_menu()
{
	return {
		slot_line(KIND_LOGFILE),
		kSeparator,
		slot_line(KIND_MINUTES_DAY),
		slot_line(KIND_HOURS_WEEK),
		slot_line(KIND_HOURS_YEAR),
		kSeparator,
		slot_line(KIND_AVERAGE_RUNTIME),
		slot_line(KIND_AVERAGE_UPTIME),
		slot_line(KIND_SHUTDOWN_REASONS),
		kSeparator,
		slot_line(KIND_ENDLESS_DAY),
		slot_line(KIND_ENDLESS_WEEK),
		slot_line(KIND_ENDLESS_MONTH),
	};
}

void add_line(BMenu* menu, const MenuLine& line)
{
	if (line.label == nullptr) {
		menu->AddSeparatorItem();
		return;
	}
	BMessage* message = line.message != 0 ? new BMessage(line.message) : nullptr;
	BMenuItem* item = new BMenuItem(line.label, message, line.shortcut, 0);
	if (message != nullptr)
		item->SetTarget(be_app, nullptr);
	else
		item->SetEnabled(false);
	menu->AddItem(item);
}

} // namespace

KobboMenuBar::KobboMenuBar(BRect frame, const char* name)
	: BMenuBar(frame, name, B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, B_ITEMS_IN_ROW, true)
{
	BMenu* file = new BMenu("File", B_ITEMS_IN_COLUMN);
	for (const MenuLine& line : kFileMenu)
		add_line(file, line);
	AddItem(file);
	BMenu* window = new BMenu("Window", B_ITEMS_IN_COLUMN);
	for (const MenuLine& line : window_menu())
		add_line(window, line);
	AddItem(window);
}

KobboMenuBar::~KobboMenuBar() = default;
