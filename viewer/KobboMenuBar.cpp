#include "KobboMenuBar.h"

#include <AppDefs.h>
#include <Application.h>
#include <Menu.h>
#include <MenuItem.h>
#include <algorithm>
#include <iterator>
#include <vector>

#include "KobboDefs.h"
#include "SleepChoice.h"
#include "WindowSlots.h"

namespace {

// One line of a menu: a separator when label is null; an item without a
// message is shown disabled.
struct MenuLine {
	const char* label;
	char shortcut;
	uint32 message;
	// The Window menu's group of the line; -1 for a separator.
	int32 group = -1;
};

const MenuLine kSeparator = {nullptr, 0, 0, -1};

const MenuLine kFileMenu[] = {
	{"save logfile", 'S', 0},
	{"count sleep as off", 'L', MSG_SLEEP_AS_OFF},
	kSeparator,
	{"About Uptraq", 'A', B_ABOUT_REQUESTED},
	kSeparator,
	{"Quit Uptraq", 'Q', B_QUIT_REQUESTED},
};

// Below the windows' items: what acts on all windows. Ctrl+Shift+T ("tile")
// is taken by no desktop; Ctrl+Alt+T often opens a terminal.
const MenuLine kArrangeLines[] = {
	{"Arrange windows", 'T', MSG_ARRANGE_WINDOWS},
	{"Default places", 0, MSG_DEFAULT_PLACES},
};

// The slots' items in their menu places, a separator between groups, then
// the lines that arrange the windows.
std::vector<MenuLine> window_menu()
{
	std::vector<const SlotSpec*> rows;
	for (const SlotSpec& row : kSlotTable) {
		if (row.menuPlace > 0)
			rows.push_back(&row);
	}
	std::stable_sort(rows.begin(), rows.end(),
		[](const SlotSpec* a, const SlotSpec* b) { return a->menuPlace < b->menuPlace; });
	std::vector<MenuLine> lines;
	for (const SlotSpec* row : rows) {
		if (!lines.empty() && row->menuPlace / 10 != lines.back().group)
			lines.push_back(kSeparator);
		lines.push_back({row->menuLabel != nullptr ? row->menuLabel : row->title, row->shortcut,
			row->openMessage, row->menuPlace / 10});
	}
	lines.push_back(kSeparator);
	lines.insert(lines.end(), std::begin(kArrangeLines), std::end(kArrangeLines));
	return lines;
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

const char kNoFactsTip[] = "This log has no boot facts beside it (Uptraq.facts): no sleep is "
						   "known to count as off.";

} // namespace

void ShowSleepChoice(BMenuBar* bar, bool logHasFacts)
{
	BMenuItem* item = bar != nullptr ? bar->FindItem(MSG_SLEEP_AS_OFF) : nullptr;
	if (item == nullptr)
		return;
	item->SetMarked(SleepAsOff() && logHasFacts);
	item->SetEnabled(logHasFacts);
	item->SetToolTip(logHasFacts ? "" : kNoFactsTip);
}

void ShowSleepChoiceAwaitingFacts(BMenuBar* bar)
{
	BMenuItem* item = bar != nullptr ? bar->FindItem(MSG_SLEEP_AS_OFF) : nullptr;
	if (item == nullptr)
		return;
	item->SetMarked(false);
	item->SetEnabled(false);
	item->SetToolTip("");
}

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
