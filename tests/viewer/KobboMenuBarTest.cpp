// The viewer's menu bar: its menus and items, and what picking or typing an
// item sends to the application.
#include <KitTesting.h>
#include <MenuBar.h>
#include <MenuItem.h>
#include <gtest/gtest.h>
#include <memory>

#include "KobboMenuBar.h"
#include "ViewerTestSupport.h"

namespace {

// One expected menu entry. The tests match rows to items by position, so a row's place in its
// table is part of what is checked, and adding, removing or moving an item in the bar needs the
// same change here.
struct Line {
	const char* label; // null: a separator
	// Case matters: 'l' and 'L', or 'd' and 'D', belong to different items. Zero means no
	// shortcut, and the typing test skips such rows.
	char shortcut;
	uint32 message; // 0: none, and the item is disabled
};

// "save logfile" has a shortcut but no message, so it covers the disabled case for both picking
// and typing.
const Line kFile[] = {
	{"save logfile", 'S', 0},
	{"count sleep as off", 'L', 'slof'},
	{nullptr, 0, 0},
	{"About Uptraq", 'A', '_ABR'},
	{nullptr, 0, 0},
	{"Quit Uptraq", 'Q', '_QRQ'},
};

const Line kWindow[] = {
	{"show logfile", 'l', 'oplg'},
	{nullptr, 0, 0},
	{"minutes per hour (1 day)", 'd', 'opmh'},
	{"hours per day (1 week)", 'w', 'ophw'},
	{"hours per day (1 year)", 'y', 'ophy'},
	{nullptr, 0, 0},
	{"average runtime", 'r', 'opar'},
	{"average uptime", 'u', 'opau'},
	{"shutdown reasons", 's', 'opsd'},
	{"crashes per kernel", 'k', 'opkc'},
	{nullptr, 0, 0},
	{"endless day", 'D', 'oped'},
	{"endless week", 'W', 'opew'},
	{"endless month", 'M', 'opem'},
	{nullptr, 0, 0},
	{"Arrange windows", 'T', 'arng'},
	{"Default places", 0, 'dflt'},
};

struct MenuSpec {
	const char* name;
	const Line* lines;
	size_t count;
};

// In the bar's order: the same index picks a row here and the menu in the bar.
const MenuSpec kMenus[] = {
	{"File", kFile, std::size(kFile)},
	{"Window", kWindow, std::size(kWindow)},
};

// A window holding a menu bar, as the viewer's windows add it.
struct MenuWindow {
	MenuWindow(BRect frame) : window(std::make_unique<BWindow>(frame, "menu", B_TITLED_WINDOW, 0))
	{
		// The bar needs the window's own coordinates, so the screen frame is moved to the origin:
		// (100, 100, 499, 249) becomes (0, 0, 399, 149).
		bar = new KobboMenuBar(frame.OffsetToCopy(B_ORIGIN), nullptr);
		window->AddChild(bar);
	}

	// Both indexes count from zero and separators take up a position, so "About Uptraq" is Item(0,
	// 3). Nothing is checked for null here; callers must stay within the tables' bounds.
	BMenuItem* Item(size_t menu, size_t position) const
	{
		return bar->ItemAt(static_cast<int32>(menu))
			->Submenu()
			->ItemAt(static_cast<int32>(position));
	}

	std::unique_ptr<BWindow> window;
	// Belongs to the window once added, so it is not deleted here and must not be used after the
	// window is gone.
	KobboMenuBar* bar;
};

// What arrived at the application, as message codes.
std::vector<uint32> Posted()
{
	std::vector<uint32> codes;
	for (const BMessage& message : TheApp().TakeMessages())
		codes.push_back(message.what);
	return codes;
}

// A row without a message gives an empty list, so one comparison covers both cases: a disabled
// item must post nothing, and 'slof' must arrive exactly once.
std::vector<uint32> Expected(const Line& line)
{
	return line.message != 0 ? std::vector<uint32>{line.message} : std::vector<uint32>{};
}

TEST(MenuBar, HoldsFileAndWindowWithEveryItem)
{
	MenuWindow menus(BRect(100, 100, 499, 249));
	ASSERT_EQ(menus.bar->CountItems(), 2);
	EXPECT_EQ(menus.bar->Layout(), B_ITEMS_IN_ROW);
	EXPECT_EQ(menus.bar->ResizingMode(), 4628u);
	for (size_t m = 0; m < std::size(kMenus); m++) {
		SCOPED_TRACE(kMenus[m].name);
		BMenu* menu = menus.bar->ItemAt(static_cast<int32>(m))->Submenu();
		ASSERT_NE(menu, nullptr);
		EXPECT_STREQ(menu->Name(), kMenus[m].name);
		EXPECT_EQ(menu->Layout(), B_ITEMS_IN_COLUMN);
		// Stops the test on a mismatch, because the loop below indexes the menu by the table's
		// count.
		ASSERT_EQ(menu->CountItems(), static_cast<int32>(kMenus[m].count));
		for (size_t i = 0; i < kMenus[m].count; i++) {
			const Line& line = kMenus[m].lines[i];
			const BMenuItem* item = menus.Item(m, i);
			SCOPED_TRACE(line.label != nullptr ? line.label : "separator");
			EXPECT_EQ(item->IsSeparator(), line.label == nullptr);
			if (line.label == nullptr)
				continue;
			EXPECT_STREQ(item->Label(), line.label);
			// A value no item should report, so the check for 0 also fails if Shortcut leaves the
			// variable untouched.
			uint32 modifiers = 99;
			EXPECT_EQ(item->Shortcut(&modifiers), line.shortcut);
			EXPECT_EQ(modifiers, 0u);
			EXPECT_EQ(item->Command(), line.message);
			EXPECT_EQ(item->IsEnabled(), line.message != 0);
			if (line.message != 0) {
				EXPECT_EQ(item->Target(), be_app);
			}
		}
	}
}

TEST(MenuBar, PickingAnItemInAnyWindowPostsItsMessageToTheApplication)
{
	MenuWindow first(BRect(100, 100, 499, 249));
	MenuWindow second(BRect(300, 300, 599, 449));
	// Empties the queue first, since each comparison below expects only the message of the item
	// just picked.
	TheApp().TakeMessages();
	for (const MenuWindow* window : {&first, &second}) {
		for (size_t m = 0; m < std::size(kMenus); m++) {
			for (size_t i = 0; i < kMenus[m].count; i++) {
				const Line& line = kMenus[m].lines[i];
				if (line.label == nullptr)
					continue;
				SCOPED_TRACE(line.label);
				EXPECT_EQ(kit::testing::PickMenuItem(window->Item(m, i)), line.message != 0);
				EXPECT_EQ(Posted(), Expected(line));
			}
		}
	}
}

// The mark is the item's: picking the item leaves it to the handler, and
// the host's check mark follows SetMarked, also on a bar made afterwards.
TEST(MenuBar, AMarkedItemShowsItsMarkUntilItsHandlerTurnsItOver)
{
	MenuWindow menus(BRect(100, 100, 499, 249));
	BMenuItem* sleep = menus.Item(0, 1);
	// Guards the fixed position above: if the items are reordered, the test stops here instead of
	// marking another item.
	ASSERT_STREQ(sleep->Label(), "count sleep as off");
	EXPECT_FALSE(sleep->IsMarked());
	EXPECT_FALSE(kit::testing::HostShowsMark(sleep));
	sleep->SetMarked(true);
	EXPECT_TRUE(sleep->IsMarked());
	EXPECT_TRUE(kit::testing::HostShowsMark(sleep));
	TheApp().TakeMessages();
	EXPECT_TRUE(kit::testing::PickMenuItem(sleep));
	EXPECT_TRUE(sleep->IsMarked()) << "picking posts; the handler marks";
	EXPECT_TRUE(kit::testing::HostShowsMark(sleep));
	EXPECT_EQ(Posted(), std::vector<uint32>{'slof'});
	sleep->SetMarked(false);
	EXPECT_FALSE(kit::testing::HostShowsMark(sleep));

	sleep->SetEnabled(false);
	sleep->SetToolTip("why not");
	EXPECT_EQ(kit::testing::HostToolTip(sleep), "why not");
	EXPECT_FALSE(kit::testing::PickMenuItem(sleep));

	// An item marked before its bar has a window shows the mark once it has.
	auto window = std::make_unique<BWindow>(BRect(0, 0, 99, 99), "late", B_TITLED_WINDOW, 0);
	auto* bar = new KobboMenuBar(BRect(0, 0, 99, 19), nullptr);
	BMenuItem* late = bar->ItemAt(0)->Submenu()->ItemAt(1);
	// Must come before AddChild, as the case under test is a mark set while the bar has no window.
	late->SetMarked(true);
	window->AddChild(bar);
	EXPECT_TRUE(kit::testing::HostShowsMark(late));
}

TEST(MenuBar, TypingAShortcutPostsItsMessageToTheApplication)
{
	MenuWindow menus(BRect(100, 100, 499, 249));
	menus.window->Show();
	// Typed keys are meant for the active window, so it is shown and activated before any typing.
	kit::testing::MakeActive(menus.window.get());
	TheApp().TakeMessages();
	for (size_t m = 0; m < std::size(kMenus); m++) {
		for (size_t i = 0; i < kMenus[m].count; i++) {
			const Line& line = kMenus[m].lines[i];
			// "Default places" has no shortcut: it undoes an arrangement.
			if (line.label == nullptr || line.shortcut == 0)
				continue;
			SCOPED_TRACE(line.label);
			const std::string keys = kit::testing::ShortcutText(menus.Item(m, i));
			// Without this, an empty key text would type nothing, and "save logfile", which
			// expects no message, would pass untested.
			ASSERT_FALSE(keys.empty());
			kit::testing::TypeKeys(menus.window.get(), keys.c_str());
			EXPECT_EQ(Posted(), Expected(line));
		}
	}
}

} // namespace
