#include "KobboMenuBar.h"

#include <AppDefs.h>
#include <Application.h>
#include <Menu.h>
#include <MenuItem.h>

#include "KobboDefs.h"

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

const MenuLine kWindowMenu[] = {
	{"show logfile", 'l', MSG_OPEN_LOGFILE},
	kSeparator,
	{"minutes per hour (1 day)", 'd', MSG_OPEN_MINUTES_DAY},
	{"hours per day (1 week)", 'w', MSG_OPEN_HOURS_WEEK},
	{"hours per day (1 year)", 'y', MSG_OPEN_HOURS_YEAR},
	kSeparator,
	{"average runtime", 'r', MSG_OPEN_AVERAGE_RUNTIME},
	{"average uptime", 'u', MSG_OPEN_AVERAGE_UPTIME},
	{"shutdown reasons", 's', MSG_OPEN_SHUTDOWN_REASONS},
	kSeparator,
	{"endless day", 'D', MSG_OPEN_ENDLESS_DAY},
	{"endless week", 'W', MSG_OPEN_ENDLESS_WEEK},
	{"endless month", 'M', 0},
};

template<size_t N> BMenu* make_menu(const char* name, const MenuLine (&lines)[N])
{
	BMenu* menu = new BMenu(name, B_ITEMS_IN_COLUMN);
	for (const MenuLine& line : lines) {
		if (line.label == nullptr) {
			menu->AddSeparatorItem();
			continue;
		}
		BMessage* message = line.message != 0 ? new BMessage(line.message) : nullptr;
		BMenuItem* item = new BMenuItem(line.label, message, line.shortcut, 0);
		if (message != nullptr)
			item->SetTarget(be_app, nullptr);
		else
			item->SetEnabled(false);
		menu->AddItem(item);
	}
	return menu;
}

} // namespace

KobboMenuBar::KobboMenuBar(BRect frame, const char* name)
	: BMenuBar(frame, name, B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, B_ITEMS_IN_ROW, true)
{
	AddItem(make_menu("File", kFileMenu));
	AddItem(make_menu("Window", kWindowMenu));
}

KobboMenuBar::~KobboMenuBar() = default;
