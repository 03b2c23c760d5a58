// The list: a host item view over the kit's items, with no widget per item.
#include <QFontDatabase>
#include <QFontInfo>
#include <QItemSelectionModel>
#include <QListView>
#include <QScrollBar>
#include <QTest>
#include <string>

#include "KitFixture.h"
#include "ListView.h"
#include "ScrollView.h"
#include "WindowImage.h"

namespace {

// Counts the items deleted.
class CountedItem : public BStringItem {
public:
	CountedItem(const char* text, int* deleted) : BStringItem(text), fDeleted(deleted) {}
	~CountedItem() override { ++*fDeleted; }

private:
	int* fDeleted;
};

class Lists : public KitTest {
protected:
	// The log window's arrangement: a list in a bevelled scroll view with a
	// vertical bar, under nothing else.
	void Open(list_view_type type, int count)
	{
		window = new SpyWindow(BRect(100, 100, 719, 249));
		list = new BListView(BRect(0, 0, 605, 150), "view", type, B_FOLLOW_ALL,
			B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE);
		scroller = new BScrollView("scr", list, B_FOLLOW_ALL, 0, false, true, B_FANCY_BORDER);
		for (int i = 0; i < count; i++)
			list->AddItem(new BStringItem(("line " + std::to_string(i)).c_str()));
		window->AddChild(scroller);
		host = kit::testing::HostWindow(window)->findChild<QListView*>();
		window->Show();
		Settle();
	}

	QPoint RowCentre(int row) const
	{
		return host->visualRect(host->model()->index(row, 0)).center();
	}

	SpyWindow* window = nullptr;
	BListView* list = nullptr;
	BScrollView* scroller = nullptr;
	QListView* host = nullptr;
};

TEST_F(Lists, HundredThousandItemsOpenAndScrollToTheEnd)
{
	Open(B_MULTIPLE_SELECTION_LIST, 100000);
	ASSERT_NE(host, nullptr);
	EXPECT_EQ(host->model()->rowCount(), 100000);
	EXPECT_LT(host->findChildren<QWidget*>().size(), 20) << "no widget per item";
	host->scrollToBottom();
	Settle();
	QModelIndex last = host->model()->index(99999, 0);
	EXPECT_TRUE(host->viewport()->rect().contains(host->visualRect(last).center()))
		<< "the last line is in sight";
	EXPECT_EQ(last.data().toString(), "line 99999");
	EXPECT_FALSE(host->viewport()->rect().contains(RowCentre(0)));
	kit::WindowImage image(window);
	EXPECT_EQ(image.Width(), 620);
}

TEST_F(Lists, ListSitsInsideItsScrollViewBesideTheBar)
{
	Open(B_SINGLE_SELECTION_LIST, 3);
	ASSERT_NE(host, nullptr);
	EXPECT_EQ(host->geometry(), QRect(0, 0, 606, 151)) << "the border lies outside the window";
	auto* bar = kit::testing::HostWindow(window)->findChild<QScrollBar*>();
	ASSERT_NE(bar, nullptr);
	EXPECT_EQ(bar->geometry(), QRect(606, 0, 14, 151)) << "in the window's last 14 columns";
	EXPECT_EQ(host->model()->index(2, 0).data().toString(), "line 2");
}

TEST_F(Lists, FixedFontOfTheScrollViewReachesTheList)
{
	Open(B_MULTIPLE_SELECTION_LIST, 3);
	scroller->SetFont(be_fixed_font);
	BFont font;
	list->GetFont(&font);
	EXPECT_TRUE(font.IsFixed());
	QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
	EXPECT_EQ(host->font().family(), fixed.family());
	EXPECT_TRUE(QFontInfo(host->font()).fixedPitch());
}

TEST_F(Lists, SelectionFromTheProgramShowsInTheHost)
{
	struct {
		list_view_type type;
		std::vector<int32> expected;
	} cases[] = {
		{B_MULTIPLE_SELECTION_LIST, {3, 5}},
		{B_SINGLE_SELECTION_LIST, {5}},
	};
	for (const auto& c : cases) {
		Open(c.type, 10);
		list->Select(3);
		list->Select(5, true);
		std::vector<int32> selected;
		for (int32 n = 0; list->CurrentSelection(n) >= 0; n++)
			selected.push_back(list->CurrentSelection(n));
		EXPECT_EQ(selected, c.expected) << c.type;
		QModelIndexList shown = host->selectionModel()->selectedRows();
		EXPECT_EQ(static_cast<size_t>(shown.size()), c.expected.size()) << c.type;
		for (const QModelIndex& index : shown)
			EXPECT_TRUE(list->IsItemSelected(index.row())) << c.type;
		list->DeselectAll();
		EXPECT_TRUE(host->selectionModel()->selectedRows().isEmpty());
		delete window;
	}
}

TEST_F(Lists, ClicksSelectAsTheDesktopDoes)
{
	Open(B_MULTIPLE_SELECTION_LIST, 10);
	QTest::mouseClick(host->viewport(), Qt::LeftButton, Qt::NoModifier, RowCentre(7));
	EXPECT_EQ(list->CurrentSelection(0), 7);
	EXPECT_EQ(list->CurrentSelection(1), -1);
	QTest::mouseClick(host->viewport(), Qt::LeftButton, Qt::ControlModifier, RowCentre(2));
	EXPECT_EQ(list->CurrentSelection(0), 2);
	EXPECT_EQ(list->CurrentSelection(1), 7) << "Ctrl adds to the selection";
	QTest::mouseClick(host->viewport(), Qt::LeftButton, Qt::NoModifier, RowCentre(4));
	EXPECT_EQ(list->CurrentSelection(0), 4);
	EXPECT_FALSE(list->IsItemSelected(7));
}

TEST_F(Lists, ItemsAddedLaterAppearAndTheListOwnsItsItems)
{
	Open(B_SINGLE_SELECTION_LIST, 0);
	int deleted = 0;
	list->AddItem(new CountedItem("first", &deleted));
	list->AddItem(new CountedItem("second", &deleted));
	EXPECT_EQ(host->model()->rowCount(), 2);
	EXPECT_EQ(host->model()->index(1, 0).data().toString(), "second");
	BListItem* removed = list->RemoveItem(0);
	EXPECT_EQ(host->model()->rowCount(), 1);
	delete removed;
	EXPECT_EQ(deleted, 1);
	delete window;
	EXPECT_EQ(deleted, 2) << "the list deleted what it held";
}

} // namespace
