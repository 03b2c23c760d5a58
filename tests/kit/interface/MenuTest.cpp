// Menus: the host menu bar at the bar's frame, items that post their
// messages when picked or typed, shortcuts that respect the desktop's keys.
#include <QMenuBar>

#include "AppDefs.h"
#include "KitFixture.h"
#include "ListView.h"
#include "ListWidget.h"
#include "MenuBar.h"
#include "ScrollView.h"

namespace {

// Checks a window's menu bar from both sides: a fixture builds two menus and a submenu, and the
// tests read the Qt widgets that show them, pick items or type keys. Items made by the helper with
// a code target be_app, so their messages end up in app->received, while the one item without a
// target reports to window->received. Messages are posted rather than handled at once, so a test
// has to call Settle() between the pick or key and the check that something arrived.
constexpr uint32 kOpenLog = 'oplg';
constexpr uint32 kOpenWeek = 'ophw';
constexpr uint32 kOpenEndlessWeek = 'opew';
constexpr uint32 kSwitched = 'swch';
constexpr uint32 kNested = 'nest';
constexpr uint32 kWindowOnly = 'wnd ';

// A code of 0 gives an item with neither message nor target, as the "save logfile" item has.
BMenuItem* item(const char* label, uint32 code, char shortcut)
{
	auto* made = new BMenuItem(label, code != 0 ? new BMessage(code) : nullptr, shortcut);
	if (code != 0)
		made->SetTarget(be_app);
	return made;
}

class Menus : public KitTest {
protected:
	void SetUp() override
	{
		// Edges are inclusive, so 100 to 399 makes the 300 pixels of width that the bar's geometry
		// is checked against.
		window = new SpyWindow(BRect(100, 100, 399, 249));
		// The bar is handed the whole window as its frame; the first test expects it to have
		// shrunk to the height its items need.
		bar = new BMenuBar(window->Bounds(), nullptr);
		auto* file = new BMenu("File");
		save = item("save logfile", 0, 'S');
		save->SetEnabled(false);
		file->AddItem(save);
		file->AddSeparatorItem();
		about = item("About", B_ABOUT_REQUESTED, 'A');
		file->AddItem(about);
		quit = item("Quit", B_QUIT_REQUESTED, 'Q');
		file->AddItem(quit);
		bar->AddItem(file);
		auto* windows = new BMenu("Window");
		showLog = item("show logfile", kOpenLog, 'l');
		windows->AddItem(showLog);
		week = item("hours per day (1 week)", kOpenWeek, 'w');
		windows->AddItem(week);
		endlessWeek = item("endless week", kOpenEndlessWeek, 'W');
		windows->AddItem(endlessWeek);
		switched = item("switched off", kSwitched, 'k');
		switched->SetEnabled(false);
		windows->AddItem(switched);
		auto* nested = new BMenu("more");
		nestedItem = item("nested & deep", kNested, 'n');
		nested->AddItem(nestedItem);
		windows->AddItem(nested);
		untargeted = new BMenuItem("to the window", new BMessage(kWindowOnly), 'j');
		windows->AddItem(untargeted);
		bar->AddItem(windows);
		window->AddChild(bar);
		window->Show();
		kit::testing::MakeActive(window);
	}

	SpyWindow* window = nullptr;
	BMenuBar* bar = nullptr;
	BMenuItem* save = nullptr;
	BMenuItem* about = nullptr;
	BMenuItem* quit = nullptr;
	BMenuItem* showLog = nullptr;
	BMenuItem* week = nullptr;
	BMenuItem* endlessWeek = nullptr;
	BMenuItem* switched = nullptr;
	BMenuItem* nestedItem = nullptr;
	BMenuItem* untargeted = nullptr;
};

TEST_F(Menus, BarTakesTheHeightOfItsItemsAndReportsIt)
{
	auto* host = kit::testing::HostWindow(window)->findChild<QMenuBar*>();
	ASSERT_NE(host, nullptr);
	// Height() is bottom minus top, one less than the number of pixel rows, hence the + 1 before
	// comparing with Qt's size.
	EXPECT_EQ(bar->Frame().Height() + 1, host->sizeHint().height());
	EXPECT_GT(bar->Frame().Height(), 10);
	EXPECT_EQ(bar->Frame().Width(), window->Bounds().Width());
	EXPECT_EQ(host->geometry(), QRect(0, 0, 300, host->sizeHint().height()));
	EXPECT_FALSE(host->isNativeMenuBar()) << "the bar stays in its window";
	EXPECT_EQ(window->KeyMenuBar(), bar);
	ASSERT_EQ(host->actions().size(), 2);
	EXPECT_EQ(host->actions()[0]->text(), "File");
	EXPECT_EQ(host->actions()[1]->menu()->actions().size(), 6);
}

TEST_F(Menus, ShortcutsFollowTheDesktopsKeys)
{
	// The letters come from SetUp(). Both 'w' and 'W' are in use: the capital becomes
	// Ctrl+Shift+W, while the small one would meet the desktop's Ctrl+W and goes to Ctrl+Alt+W.
	// Quit is given as 'Q' but is expected without Shift.
	struct {
		const BMenuItem* item;
		const char* keys;
		const char* what;
	} cases[] = {
		{showLog, "Ctrl+L", "lower case is Ctrl"},
		{endlessWeek, "Ctrl+Shift+W", "upper case adds Shift"},
		{week, "Ctrl+Alt+W", "Ctrl+W closes windows: the item moves to Ctrl+Alt"},
		{about, "Ctrl+Shift+A", "only plain Ctrl+A is the desktop's"},
		{quit, "Ctrl+Q", "the quit item takes the desktop's quit key"},
		{save, "Ctrl+Shift+S", "a disabled item keeps its keys"},
	};
	for (const auto& c : cases)
		EXPECT_EQ(kit::testing::ShortcutText(c.item), c.keys) << c.what;

	BMenuItem plain("plain", nullptr);
	EXPECT_EQ(kit::testing::ShortcutText(&plain), "");
	// The small 'a' clashes with the desktop's Ctrl+A and moves, unlike the capital 'A' of the
	// About item above. This item is in no menu, so its keys must follow from the item alone.
	BMenuItem selectAll("select", nullptr, 'a');
	EXPECT_EQ(kit::testing::ShortcutText(&selectAll), "Ctrl+Alt+A");
}

TEST_F(Menus, PickingAnItemPostsACopyOfItsMessageToItsTarget)
{
	// The field is added to the item's own message before the pick, so finding 4 in the received
	// one shows that the contents are copied, not just the code.
	showLog->Message()->AddInt32("slot", 4);
	ASSERT_TRUE(kit::testing::PickMenuItem(showLog));
	ASSERT_TRUE(kit::testing::PickMenuItem(nestedItem)) << "items of submenus too";
	EXPECT_TRUE(app->received.empty()) << "posted, not handled on the spot";
	Settle();
	ASSERT_EQ(app->Codes(), (std::vector<uint32>{kOpenLog, kNested}));
	EXPECT_EQ(app->received[0].FindInt32("slot"), 4);
	EXPECT_NE(showLog->Message(), nullptr) << "the item keeps its own message";
}

TEST_F(Menus, TypingAShortcutAnywhereInTheWindowPostsTheMessage)
{
	kit::testing::TypeKeys(window, "Ctrl+L");
	kit::testing::TypeKeys(window, "Ctrl+Shift+W");
	kit::testing::TypeKeys(window, "Ctrl+Alt+W");
	Settle();
	EXPECT_EQ(app->Codes(), (std::vector<uint32>{kOpenLog, kOpenEndlessWeek, kOpenWeek}));
	EXPECT_EQ(window->quitRequests, 0) << "none of them closed the window";
}

TEST_F(Menus, ShortcutWorksWhileAListHasTheFocus)
{
	auto* list = new BListView(BRect(0, 40, 200, 140), "list");
	list->AddItem(new BStringItem("line"));
	window->AddChild(new BScrollView("scr", list, B_FOLLOW_ALL, 0, false, true));
	auto* host = kit::testing::HostWindow(window)->findChild<kit::ListWidget*>();
	ASSERT_NE(host, nullptr);
	// The focus is put on the Qt list itself, so the keys have to reach the menu past a widget
	// that handles keys of its own.
	host->setFocus();
	Settle();
	kit::testing::TypeKeys(window, "Ctrl+L");
	Settle();
	EXPECT_EQ(app->Codes(), std::vector<uint32>{kOpenLog});
}

TEST_F(Menus, DisabledItemsPostNothingUntilEnabled)
{
	EXPECT_FALSE(kit::testing::PickMenuItem(switched));
	EXPECT_EQ(switched->Invoke(), B_BAD_VALUE);
	kit::testing::TypeKeys(window, "Ctrl+K");
	EXPECT_FALSE(kit::testing::PickMenuItem(save));
	kit::testing::TypeKeys(window, "Ctrl+Shift+S");
	Settle();
	EXPECT_TRUE(app->received.empty());

	// Of the two disabled items only this one has a message, so it alone can show that enabling is
	// what lets the message through.
	switched->SetEnabled(true);
	kit::testing::TypeKeys(window, "Ctrl+K");
	Settle();
	EXPECT_EQ(app->Codes(), std::vector<uint32>{kSwitched});
}

TEST_F(Menus, ItemWithoutATargetPostsToItsWindow)
{
	ASSERT_TRUE(kit::testing::PickMenuItem(untargeted));
	Settle();
	// The window records bare codes, whereas the application keeps whole messages and needs
	// Codes() for the same comparison.
	EXPECT_EQ(window->received, std::vector<uint32>{kWindowOnly});
	EXPECT_TRUE(app->received.empty());
}

TEST_F(Menus, ItemsAddedLaterGetTheirKeysToo)
{
	BMenu* windows = bar->ItemAt(1)->Submenu();
	ASSERT_NE(windows, nullptr);
	// The bar is already attached and shown here, so the new item's keys must be set up on adding,
	// not only when the window is built.
	windows->AddItem(item("late", 'late', 'y'));
	kit::testing::TypeKeys(window, "Ctrl+Y");
	Settle();
	EXPECT_EQ(app->Codes(), std::vector<uint32>{'late'});
}

TEST_F(Menus, FindItemSearchesSubmenus)
{
	EXPECT_EQ(bar->FindItem("nested & deep"), nestedItem);
	EXPECT_EQ(bar->FindItem(kNested), nestedItem);
	EXPECT_EQ(bar->FindItem("missing"), nullptr);
	// Walks up from the item to "more", then to the entry that stands for "more", and so to the
	// Window menu that holds that entry.
	EXPECT_EQ(nestedItem->Menu()->Superitem()->Menu(), bar->ItemAt(1)->Submenu());
	// Starts at a value the call should not give, so the 0 below proves that Shortcut() wrote to
	// it.
	uint32 modifiers = 99;
	EXPECT_EQ(nestedItem->Shortcut(&modifiers), 'n');
	EXPECT_EQ(modifiers, 0u);
}

TEST_F(Menus, LabelsShowAmpersandsAsTheyAre)
{
	auto* host = kit::testing::HostWindow(window)->findChild<QMenuBar*>();
	QMenu* windows = host->actions()[1]->menu();
	// Index 4 is the submenu "more", after the four plain items; adding an entry before it in
	// SetUp() shifts this.
	QMenu* more = windows->actions()[4]->menu();
	ASSERT_NE(more, nullptr);
	// Qt takes a single & as the mark of a mnemonic and shows && as one ampersand, so the label
	// has to be doubled on its way to Qt.
	EXPECT_EQ(more->actions()[0]->text(), "nested && deep") << "no mnemonic";
}

} // namespace
