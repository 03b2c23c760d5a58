// The list: a host item view over the kit's items, with no widget per item.
#include <QFontInfo>
#include <QItemSelectionModel>
#include <QListView>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <functional>
#include <set>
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

// Counts how often the list asked for its text.
class ReadCountedItem : public BStringItem {
public:
	ReadCountedItem(const char* text, int* reads) : BStringItem(text), fReads(reads) {}
	const char* DisplayText() const override
	{
		++*fReads;
		return Text();
	}

private:
	int* fReads;
};

class Lists : public KitTest {
protected:
	// The log window's arrangement: a list in a bevelled scroll view with a
	// vertical bar, under nothing else; with horizontal, a horizontal bar too.
	// make makes the items, "line 0", "line 1", ... without it.
	void Open(list_view_type type, int count, bool horizontal = false,
		const std::function<BListItem*(int)>& make = nullptr)
	{
		window = new SpyWindow(BRect(100, 100, 719, 249));
		// A horizontal bar takes the list's last rows.
		list = new BListView(BRect(0, 0, 605, horizontal ? 136 : 150), "view", type, B_FOLLOW_ALL,
			B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE);
		scroller = new BScrollView("scr", list, B_FOLLOW_ALL, 0, horizontal, true,
			B_FANCY_BORDER);
		for (int i = 0; i < count; i++) {
			list->AddItem(make ? make(i)
							   : new BStringItem(("line " + std::to_string(i)).c_str()));
		}
		window->AddChild(scroller);
		host = kit::testing::HostWindow(window)->findChild<QListView*>();
		window->Show();
		Settle();
	}

	// The host widget of the scroll view's bar.
	QScrollBar* HostBar(orientation direction) const
	{
		Qt::Orientation wanted = direction == B_HORIZONTAL ? Qt::Horizontal : Qt::Vertical;
		for (QScrollBar* bar : kit::testing::HostWindow(window)->findChildren<QScrollBar*>()) {
			if (!host->isAncestorOf(bar) && bar->orientation() == wanted)
				return bar;
		}
		return nullptr;
	}

	int RowHeight() const { return host->visualRect(host->model()->index(0, 0)).height(); }
	int TopRow() const { return host->indexAt(QPoint(1, 0)).row(); }

	// The kit's bar, its host widget and the list agree on where the list is.
	void ExpectBarFollowsTheList(const char* how)
	{
		BScrollBar* bar = scroller->ScrollBar(B_VERTICAL);
		EXPECT_GT(bar->Value(), 0) << how << ": the list scrolled";
		EXPECT_EQ(bar->Value(), list->LeftTop().y) << how;
		EXPECT_EQ(-host->visualRect(host->model()->index(0, 0)).top(), bar->Value())
			<< how << ": the list shows what the bar says";
		EXPECT_EQ(HostBar(B_VERTICAL)->value(), bar->Value()) << how;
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

TEST_F(Lists, TheKitsBarIsTheOnlyScrollBarShown)
{
	Open(B_MULTIPLE_SELECTION_LIST, 1000, true);
	std::set<std::string> shown;
	for (QScrollBar* bar : kit::testing::HostWindow(window)->findChildren<QScrollBar*>()) {
		QRect place = bar->geometry();
		if (bar->isVisible()) {
			shown.insert(std::to_string(place.x()) + "," + std::to_string(place.y()) + " "
				+ std::to_string(place.width()) + "x" + std::to_string(place.height()));
		}
	}
	EXPECT_EQ(shown, (std::set<std::string>{"606,0 14x137", "0,137 606x14"}))
		<< "the scroll view's bars, and none of the host list's own";
}

// The log window's list of 100,000 lines: the bar spans them all, steps by a
// line and a page, and reaches the last line, while the list reads only the
// lines it shows.
TEST_F(Lists, BarSpansTheWholeListAndScrollsIt)
{
	constexpr int kLines = 100000;
	int reads = 0;
	Open(B_MULTIPLE_SELECTION_LIST, kLines, false, [&reads](int i) {
		return new ReadCountedItem(("line " + std::to_string(i)).c_str(), &reads);
	});
	ASSERT_NE(host, nullptr);
	BScrollBar* bar = scroller->ScrollBar(B_VERTICAL);
	int row = RowHeight();
	int page = host->viewport()->height();
	ASSERT_GT(row, 0);
	float min = -1, max = -1;
	bar->GetRange(&min, &max);
	EXPECT_EQ(min, 0);
	EXPECT_EQ(max, static_cast<float>(kLines * row - page)) << "all lines but the last page";
	EXPECT_FLOAT_EQ(bar->Proportion(), static_cast<float>(page) / (kLines * row));
	float small = 0, large = 0;
	bar->GetSteps(&small, &large);
	EXPECT_EQ(small, row) << "one line";
	EXPECT_EQ(large, page) << "one page";
	EXPECT_EQ(HostBar(B_VERTICAL)->maximum(), kLines * row - page);
	EXPECT_EQ(HostBar(B_VERTICAL)->pageStep(), page) << "the slider's length";

	bar->SetValue(10 * row);
	EXPECT_EQ(list->LeftTop(), BPoint(0, 10 * row));
	Settle();
	EXPECT_EQ(TopRow(), 10) << "the bar scrolled the list";
	HostBar(B_VERTICAL)->triggerAction(QAbstractSlider::SliderPageStepAdd);
	EXPECT_EQ(bar->Value(), 10 * row + page) << "a click beside the slider moves a page";
	Settle();
	EXPECT_EQ(host->verticalScrollBar()->value(), 10 * row + page);

	bar->SetValue(max);
	Settle();
	QModelIndex last = host->model()->index(kLines - 1, 0);
	EXPECT_TRUE(host->viewport()->rect().contains(host->visualRect(last).center()));
	EXPECT_LT(reads, 1000) << "no work per line";
}

TEST_F(Lists, ScrollingTheListMovesTheBar)
{
	struct {
		const char* how;
		std::function<void()> scroll;
	} cases[] = {
		{"wheel", [this] {
			 QPoint at = host->viewport()->rect().center();
			 QWheelEvent wheel(at, host->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120),
				 Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
			 QCoreApplication::sendEvent(host->viewport(), &wheel);
		 }},
		{"End key", [this] { QTest::keyClick(host, Qt::Key_End); }},
		{"selection moved out of view", [this] {
			 int lastShown = host->indexAt(QPoint(1, host->viewport()->height() - 1)).row();
			 QTest::mouseClick(host->viewport(), Qt::LeftButton, Qt::NoModifier,
				 RowCentre(lastShown));
			 QTest::keyClick(host, Qt::Key_Down);
			 QTest::keyClick(host, Qt::Key_Down);
		 }},
	};
	for (const auto& c : cases) {
		Open(B_SINGLE_SELECTION_LIST, 200);
		ASSERT_EQ(scroller->ScrollBar(B_VERTICAL)->Value(), 0) << c.how;
		c.scroll();
		Settle();
		ExpectBarFollowsTheList(c.how);
		delete window;
	}
}

TEST_F(Lists, HorizontalBarScrollsTheLinesSideways)
{
	std::string wide(300, 'W');
	Open(B_SINGLE_SELECTION_LIST, 50, true, [&wide](int) { return new BStringItem(wide.c_str()); });
	BScrollBar* bar = scroller->ScrollBar(B_HORIZONTAL);
	ASSERT_NE(bar, nullptr);
	QScrollBar* inner = host->horizontalScrollBar();
	float min = -1, max = -1;
	bar->GetRange(&min, &max);
	EXPECT_GT(max, 0) << "the lines are wider than the list";
	EXPECT_EQ(max, inner->maximum());
	EXPECT_FLOAT_EQ(bar->Proportion(),
		static_cast<float>(inner->pageStep()) / (inner->maximum() + inner->pageStep()));
	float small = 0, large = 0;
	bar->GetSteps(&small, &large);
	EXPECT_EQ(small, RowHeight()) << "a step, not the whole line's length";
	EXPECT_EQ(large, host->viewport()->width());

	bar->SetValue(40);
	EXPECT_EQ(inner->value(), 40);
	EXPECT_EQ(list->LeftTop(), BPoint(40, 0));
	inner->setValue(70);
	EXPECT_EQ(bar->Value(), 70) << "the bar follows the list";
	EXPECT_EQ(HostBar(B_HORIZONTAL)->value(), 70);
	EXPECT_EQ(scroller->ScrollBar(B_VERTICAL)->Value(), 0) << "the other direction stays";
}

TEST_F(Lists, FixedFontOfTheScrollViewReachesTheList)
{
	Open(B_MULTIPLE_SELECTION_LIST, 3);
	scroller->SetFont(be_fixed_font);
	BFont font;
	list->GetFont(&font);
	EXPECT_TRUE(font.IsFixed());
	EXPECT_EQ(host->font().family(), QString("Liberation Mono"));
	EXPECT_EQ(host->font().pixelSize(), 12);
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
