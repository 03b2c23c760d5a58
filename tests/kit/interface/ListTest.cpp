// The list: a host widget that paints the kit's items in sight, with no widget
// per item.
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "KitFixture.h"
#include "ListView.h"
#include "ListWidget.h"
#include "ScrollView.h"
#include "WindowImage.h"

namespace {

// The texts read, kept while the windows that read them may paint.
using ReadLog = std::shared_ptr<std::vector<std::string>>;

// Notes its text in reads each time the list reads it, and counts its
// deletion in deleted.
class SpyItem : public BStringItem {
public:
	SpyItem(const char* text, ReadLog reads, int* deleted = nullptr)
		: BStringItem(text),
		  fReads(std::move(reads)),
		  fDeleted(deleted)
	{
	}
	~SpyItem() override
	{
		if (fDeleted != nullptr)
			++*fDeleted;
	}
	const char* DisplayText() const override
	{
		fReads->push_back(Text());
		return Text();
	}

private:
	ReadLog fReads;
	int* fDeleted;
};

std::string Line(int i)
{
	return "line " + std::to_string(i);
}

// Lines first to last.
std::vector<std::string> Lines(int first, int last)
{
	std::vector<std::string> lines;
	for (int i = first; i <= last; i++)
		lines.push_back(Line(i));
	return lines;
}

std::vector<int32> Rows(int32 first, int32 last)
{
	std::vector<int32> rows;
	for (int32 row = first; row <= last; row++)
		rows.push_back(row);
	return rows;
}

std::vector<int32> Selection(const BListView* list)
{
	std::vector<int32> selected;
	for (int32 n = 0; list->CurrentSelection(n) >= 0; n++)
		selected.push_back(list->CurrentSelection(n));
	return selected;
}

// Within a few steps of b: the style lightens the current row a little.
bool Near(rgb_color a, QColor b)
{
	return std::abs(a.red - b.red()) <= 8 && std::abs(a.green - b.green()) <= 8
		&& std::abs(a.blue - b.blue()) <= 8;
}

class Lists : public KitTest {
protected:
	// The log window's arrangement: a list in a bevelled scroll view with a
	// vertical bar, under nothing else; with horizontal, a horizontal bar too.
	// make makes the items; without it they are "line 0", "line 1", ...
	// noting their reads in reads.
	void Open(list_view_type type, int count, bool horizontal = false,
		const std::function<BListItem*(int)>& make = nullptr)
	{
		window = new SpyWindow(BRect(100, 100, 719, 249));
		// A horizontal bar takes the list's last rows.
		list = new BListView(BRect(0, 0, 605, horizontal ? 136 : 150), "view", type, B_FOLLOW_ALL,
			B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE);
		scroller = new BScrollView("scr", list, B_FOLLOW_ALL, 0, horizontal, true, B_FANCY_BORDER);
		for (int i = 0; i < count; i++) {
			list->AddItem(make ? make(i) : new SpyItem(Line(i).c_str(), reads));
		}
		window->AddChild(scroller);
		host = kit::testing::HostWindow(window)->findChild<kit::ListWidget*>();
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

	int RowHeight() const { return host->RowHeight(); }
	int TopRow() const { return host->RowAt(QPoint(1, 0)); }

	// The kit's bar, its host widget and the list agree on where the list is.
	void ExpectBarFollowsTheList(const char* how)
	{
		BScrollBar* bar = scroller->ScrollBar(B_VERTICAL);
		EXPECT_GT(bar->Value(), 0) << how << ": the list scrolled";
		EXPECT_EQ(bar->Value(), list->LeftTop().y) << how;
		EXPECT_EQ(-host->RowRect(0).top(), bar->Value())
			<< how << ": the list shows what the bar says";
		EXPECT_EQ(HostBar(B_VERTICAL)->value(), bar->Value()) << how;
	}

	QPoint RowCentre(int row) const { return host->RowRect(row).center(); }

	// The lines that one paint of the whole window reads.
	std::vector<std::string> Painted()
	{
		Settle();
		reads->clear();
		kit::WindowImage image(window);
		return *reads;
	}

	// Whether a row shows as selected: the highlight right of its text.
	bool ShowsSelected(int row)
	{
		QPoint at = host->viewport()->mapTo(kit::testing::HostWindow(window),
			QPoint(host->viewport()->width() / 2, RowCentre(row).y()));
		rgb_color pixel = kit::WindowImage(window).PixelAt(at.x(), at.y());
		return Near(pixel, host->palette().color(QPalette::Highlight));
	}

	// Clicks the middle of row with modifiers.
	void Click(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
	{
		QTest::mouseClick(host->viewport(), Qt::LeftButton, modifiers, RowCentre(row));
	}

	SpyWindow* window = nullptr;
	BListView* list = nullptr;
	BScrollView* scroller = nullptr;
	kit::ListWidget* host = nullptr;
	ReadLog reads = std::make_shared<std::vector<std::string>>();
};

TEST_F(Lists, HundredThousandItemsOpenAndScrollToTheEnd)
{
	Open(B_MULTIPLE_SELECTION_LIST, 100000);
	ASSERT_NE(host, nullptr);
	EXPECT_LT(host->findChildren<QWidget*>().size(), 20) << "no widget per item";
	EXPECT_LT(reads->size(), 50u) << "opening reads the lines in sight, not one per item";
	host->verticalScrollBar()->setValue(host->verticalScrollBar()->maximum());
	EXPECT_TRUE(host->viewport()->rect().contains(RowCentre(99999))) << "the last line is in sight";
	EXPECT_FALSE(host->viewport()->rect().contains(RowCentre(0)));
	std::vector<std::string> painted = Painted();
	ASSERT_FALSE(painted.empty());
	EXPECT_EQ(painted.back(), "line 99999");
	EXPECT_EQ(kit::WindowImage(window).Width(), 620);
}

TEST_F(Lists, ListSitsInsideItsScrollViewBesideTheBar)
{
	Open(B_SINGLE_SELECTION_LIST, 3);
	ASSERT_NE(host, nullptr);
	EXPECT_EQ(host->geometry(), QRect(0, 0, 606, 151)) << "the border lies outside the window";
	auto* bar = kit::testing::HostWindow(window)->findChild<QScrollBar*>();
	ASSERT_NE(bar, nullptr);
	EXPECT_EQ(bar->geometry(), QRect(606, 0, 14, 151)) << "in the window's last 14 columns";
	EXPECT_EQ(Painted(), Lines(0, 2));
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
	Open(B_MULTIPLE_SELECTION_LIST, kLines);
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
	EXPECT_TRUE(host->viewport()->rect().contains(RowCentre(kLines - 1)));
	EXPECT_LT(reads->size(), 1000u) << "no work per line";
}

TEST_F(Lists, ScrollingTheListMovesTheBar)
{
	struct {
		const char* how;
		std::function<void()> scroll;
	} cases[] = {
		{"wheel",
			[this] {
				QPoint at = host->viewport()->rect().center();
				QWheelEvent wheel(at, host->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120),
					Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
				QCoreApplication::sendEvent(host->viewport(), &wheel);
			}},
		{"End key", [this] { QTest::keyClick(host, Qt::Key_End); }},
		{"selection moved out of view",
			[this] {
				int lastShown = host->RowAt(QPoint(1, host->viewport()->height() - 1));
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
		EXPECT_EQ(Selection(list), c.expected) << c.type;
		for (int row = 0; row < 10; row++)
			EXPECT_EQ(ShowsSelected(row), list->IsItemSelected(row)) << c.type << " row " << row;
		list->DeselectAll();
		for (int row = 0; row < 10; row++)
			EXPECT_FALSE(ShowsSelected(row)) << c.type << " row " << row;
		delete window;
	}
}

// One user action on the list and the selection after it.
struct SelectionStep {
	const char* what;
	std::function<void()> act;
	std::vector<int32> selected;
};

TEST_F(Lists, ClicksSelectAsTheDesktopDoes)
{
	Open(B_MULTIPLE_SELECTION_LIST, 10);
	const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
	const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
	const SelectionStep steps[] = {
		{"click 7", [&] { Click(7); }, {7}},
		{"Ctrl adds", [&] { Click(2, ctrl); }, {2, 7}},
		{"click 4 alone", [&] { Click(4); }, {4}},
		{"Ctrl 6", [&] { Click(6, ctrl); }, {4, 6}},
		{"Shift spans from the last click", [&] { Click(8, shift); }, {4, 6, 7, 8}},
		{"Shift again replaces that span", [&] { Click(5, shift); }, {4, 5, 6}},
		{"Ctrl on a selected row takes it away", [&] { Click(5, ctrl); }, {4, 6}},
		{"Ctrl+Shift spans from there, adding", [&] { Click(7, ctrl | shift); }, {4, 5, 6, 7}},
		{"a click on a selected row keeps it alone", [&] { Click(6); }, {6}},
		{"below the last row clears",
			[&] { QTest::mouseClick(host->viewport(), Qt::LeftButton, {}, QPoint(5, 140)); }, {}},
		{"a drag selects what it passes",
			[&] {
				QTest::mousePress(host->viewport(), Qt::LeftButton, {}, RowCentre(1));
				QMouseEvent move(QEvent::MouseMove, QPointF(RowCentre(3)),
					host->viewport()->mapToGlobal(QPointF(RowCentre(3))), Qt::NoButton,
					Qt::LeftButton, Qt::NoModifier);
				QCoreApplication::sendEvent(host->viewport(), &move);
				QTest::mouseRelease(host->viewport(), Qt::LeftButton, {}, RowCentre(3));
			},
			{1, 2, 3}},
	};
	for (const SelectionStep& step : steps) {
		step.act();
		EXPECT_EQ(Selection(list), step.selected) << step.what;
	}
	for (int row = 0; row < 10; row++)
		EXPECT_EQ(ShowsSelected(row), row >= 1 && row <= 3) << "row " << row;
}

TEST_F(Lists, ASingleSelectionListKeepsOneRow)
{
	Open(B_SINGLE_SELECTION_LIST, 5);
	const SelectionStep steps[] = {
		{"click", [&] { Click(2); }, {2}},
		{"Ctrl does not add", [&] { Click(3, Qt::ControlModifier); }, {3}},
		{"Ctrl on the selected row takes it away", [&] { Click(3, Qt::ControlModifier); }, {}},
		{"Shift does not span", [&] { Click(1, Qt::ShiftModifier); }, {1}},
		{"Shift+Down moves it", [&] { QTest::keyClick(host, Qt::Key_Down, Qt::ShiftModifier); },
			{2}},
		{"Ctrl+Down moves it", [&] { QTest::keyClick(host, Qt::Key_Down, Qt::ControlModifier); },
			{3}},
		{"Ctrl+A selects no more", [&] { QTest::keyClick(host, Qt::Key_A, Qt::ControlModifier); },
			{3}},
	};
	for (const SelectionStep& step : steps) {
		step.act();
		EXPECT_EQ(Selection(list), step.selected) << step.what;
	}
}

TEST_F(Lists, KeysMoveAndSelectAsTheDesktopDoes)
{
	Open(B_MULTIPLE_SELECTION_LIST, 200);
	auto key = [this](Qt::Key which, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
		return [this, which, modifiers] { QTest::keyClick(host, which, modifiers); };
	};
	const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
	const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
	// A page is the rows the list shows but one, so that the row moved from
	// stays in sight.
	const int32 page = host->viewport()->height() / RowHeight() - 1;
	ASSERT_GT(page, 2);
	std::vector<int32> all(200);
	for (int32 row = 0; row < 200; row++)
		all[static_cast<size_t>(row)] = row;
	const SelectionStep steps[] = {
		{"click", [&] { Click(4); }, {4}},
		{"Shift+Down spans", key(Qt::Key_Down, shift), {4, 5}},
		{"and further", key(Qt::Key_Down, shift), {4, 5, 6}},
		{"Ctrl+Down moves without selecting", key(Qt::Key_Down, ctrl), {4, 5, 6}},
		{"twice", key(Qt::Key_Down, ctrl), {4, 5, 6}},
		{"Ctrl+Space adds the row moved to", key(Qt::Key_Space, ctrl), {4, 5, 6, 8}},
		{"Ctrl+Space again takes it away", key(Qt::Key_Space, ctrl), {4, 5, 6}},
		{"Space selects it", key(Qt::Key_Space), {4, 5, 6, 8}},
		{"Shift+Down spans from there", key(Qt::Key_Down, shift), {4, 5, 6, 8, 9}},
		{"Down selects the next alone", key(Qt::Key_Down), {10}},
		{"Page Down", key(Qt::Key_PageDown), {10 + page}},
		{"Page Up", key(Qt::Key_PageUp), {10}},
		{"Up", key(Qt::Key_Up), {9}},
		{"End", key(Qt::Key_End), {199}},
		{"Home", key(Qt::Key_Home), {0}},
		{"Shift+Page Down", key(Qt::Key_PageDown, shift), Rows(0, page)},
		{"Ctrl+A", key(Qt::Key_A, ctrl), all},
	};
	for (const SelectionStep& step : steps) {
		step.act();
		EXPECT_EQ(Selection(list), step.selected) << step.what;
	}
	EXPECT_EQ(host->CurrentRow(), page);
}

// The log window scrolled far down: the rows in sight are the ones painted,
// clicked and shown selected.
TEST_F(Lists, AScrolledListPaintsAndSelectsTheRowsInSight)
{
	constexpr int kLines = 100000;
	Open(B_MULTIPLE_SELECTION_LIST, kLines);
	const int row = RowHeight();
	const int page = host->viewport()->height();
	BScrollBar* bar = scroller->ScrollBar(B_VERTICAL);
	float max = 0;
	bar->GetRange(nullptr, &max);
	const struct {
		const char* where;
		int scroll;
	} cases[] = {
		{"top", 0},
		{"a row cut at the top", 50000 * row + row / 2},
		{"bottom", static_cast<int>(max)},
	};
	for (const auto& c : cases) {
		bar->SetValue(static_cast<float>(c.scroll));
		const int first = c.scroll / row;
		const int last = std::min(kLines - 1, (c.scroll + page - 1) / row);
		EXPECT_EQ(Painted(), Lines(first, last)) << c.where;

		const int clicked = (c.scroll + page / 2) / row;
		QTest::mouseClick(host->viewport(), Qt::LeftButton, {}, QPoint(20, page / 2));
		EXPECT_EQ(Selection(list), std::vector<int32>{clicked}) << c.where;
		EXPECT_TRUE(ShowsSelected(clicked)) << c.where;
		EXPECT_FALSE(ShowsSelected(clicked + 1)) << c.where;
		EXPECT_EQ(bar->Value(), c.scroll) << c.where << ": a click does not scroll";
	}
}

TEST_F(Lists, ItemsAddedLaterAppearAndTheListOwnsItsItems)
{
	Open(B_SINGLE_SELECTION_LIST, 0);
	int deleted = 0;
	list->AddItem(new SpyItem("first", reads, &deleted));
	list->AddItem(new SpyItem("second", reads, &deleted));
	EXPECT_EQ(Painted(), (std::vector<std::string>{"first", "second"}));
	BListItem* removed = list->RemoveItem(0);
	EXPECT_EQ(Painted(), std::vector<std::string>{"second"});
	delete removed;
	EXPECT_EQ(deleted, 1);
	delete window;
	EXPECT_EQ(deleted, 2) << "the list deleted what it held";
}

// A list of many items made on demand holds the ones it has reached, in
// their places among the items added as they are.
// A row painted by the list looks, pixel for pixel, as the style's item
// views draw it, text and all: plain, selected, current with the focus, too
// long for the list and cut with an ellipsis, and empty; in the plain font
// and in the log window's fixed one.
TEST_F(Lists, RowsLookAsTheStyleDrawsThem)
{
	const std::string texts[] = {"01.02.2003 04:05:06 - 01.02.2003 05:06:07  1:01:01", "selected",
		"current", std::string(200, 'W'), ""};
	Open(B_MULTIPLE_SELECTION_LIST, 5, false,
		[&](int i) { return new BStringItem(texts[i].c_str()); });
	Click(1);
	Click(2, Qt::ControlModifier);
	ASSERT_TRUE(host->hasFocus());
	for (const bool fixed : {false, true}) {
		if (fixed) {
			scroller->SetFont(be_fixed_font);
			Settle();
		}
		const QSize size = host->viewport()->size();
		const QColor base = host->viewport()->palette().color(QPalette::Base);
		for (int32 row = 0; row < 5; row++) {
			SCOPED_TRACE(std::to_string(row) + (fixed ? ", fixed font" : ""));
			QImage expected(size, QImage::Format_ARGB32_Premultiplied);
			expected.fill(base);
			QImage painted = expected;
			const QImage blank = expected;
			{
				QPainter painter(&expected);
				const QStyleOptionViewItem option = host->RowOption(row);
				host->style()->drawControl(QStyle::CE_ItemViewItem, &option, &painter, host);
			}
			{
				QPainter painter(&painted);
				host->PaintRow(painter, row);
			}
			EXPECT_EQ(expected == blank, texts[row].empty());
			EXPECT_TRUE(painted == expected);
		}
	}
}

// The row as PaintRow draws it, cut to the row.
QImage PaintedRow(const kit::ListWidget* host, int32 row)
{
	QImage image(host->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
	image.fill(host->viewport()->palette().color(QPalette::Base));
	{
		QPainter painter(&image);
		host->PaintRow(painter, row);
	}
	return image.copy(host->RowRect(row) & host->viewport()->rect());
}

// Where a row has ink (differs from the background) in the columns from
// left to right, and how many of those pixels are mostly red.
struct Ink {
	std::vector<bool> mask;
	int red = 0;
	int firstColumn = -1;
};

Ink InkOf(const QImage& image, QColor base, int left, int right)
{
	Ink ink;
	for (int y = 0; y < image.height(); y++) {
		for (int x = left; x <= right && x < image.width(); x++) {
			const QColor pixel = image.pixelColor(x, y);
			const bool inked = pixel != base;
			ink.mask.push_back(inked);
			if (inked && pixel.red() > pixel.green() + 60 && pixel.red() > pixel.blue() + 60)
				ink.red++;
			if (inked && (ink.firstColumn < 0 || x < ink.firstColumn))
				ink.firstColumn = x;
		}
	}
	return ink;
}

// Given rows of one text, plain, in a colour, and in a colour after a mark:
// the colour changes the text's colour and nothing of its shape or place,
// and a mark sits before the text, in the colour, without moving the text
// of the rows around it once the list keeps a column for marks.
TEST_F(Lists, ColouredAndMarkedRowsKeepTheirText)
{
	const rgb_color red = {200, 0, 0, 255};
	// Row 0, the current row, is drawn as the style draws that one.
	const item_mark marks[]
		= {B_NO_ITEM_MARK, B_NO_ITEM_MARK, B_NO_ITEM_MARK, B_CROSS_ITEM_MARK, B_DOT_ITEM_MARK};
	Open(B_SINGLE_SELECTION_LIST, 5, false, [&](int i) {
		auto* item = new BStringItem("04.12.2026 07:44:23 - 04.12.2026 19:16:32 - 11:32:09");
		if (i > 1)
			item->SetTextColor(red);
		item->SetMark(marks[i]);
		return item;
	});
	const QColor base = host->viewport()->palette().color(QPalette::Base);
	const int width = host->viewport()->width();

	const Ink plain = InkOf(PaintedRow(host, 1), base, 0, width - 1);
	const Ink coloured = InkOf(PaintedRow(host, 2), base, 0, width - 1);
	ASSERT_GT(plain.firstColumn, 0);
	EXPECT_EQ(plain.red, 0);
	EXPECT_GT(coloured.red, 20) << "the text is drawn in the item's colour";
	EXPECT_EQ(coloured.mask, plain.mask) << "the same text in the same place";
	const Ink pushed = InkOf(PaintedRow(host, 3), base, 0, width - 1);
	EXPECT_EQ(pushed.firstColumn, plain.firstColumn) << "the mark comes first";

	list->SetMarkColumn(true);
	Settle();
	const int textStart = InkOf(PaintedRow(host, 1), base, 0, width - 1).firstColumn;
	EXPECT_GT(textStart, plain.firstColumn + 4) << "rows leave room for a mark";
	std::vector<Ink> texts;
	std::vector<Ink> markColumns;
	for (int32 row = 1; row < 5; row++) {
		const QImage image = PaintedRow(host, row);
		texts.push_back(InkOf(image, base, textStart, width - 1));
		markColumns.push_back(InkOf(image, base, 0, textStart - 1));
	}
	// texts[0] is row 1's.
	for (size_t i = 1; i < texts.size(); i++)
		EXPECT_EQ(texts[i].mask, texts[0].mask) << "row " << i + 1 << ": its text lines up";
	for (size_t row : {0, 1}) {
		EXPECT_EQ(std::count(markColumns[row].mask.begin(), markColumns[row].mask.end(), true), 0)
			<< "row " << row + 1 << " has no mark";
	}
	for (size_t row : {2, 3})
		EXPECT_GT(markColumns[row].red, 4) << "row " << row + 1 << " has its mark, in its colour";
	EXPECT_NE(markColumns[2].mask, markColumns[3].mask) << "a cross and a dot look apart";
}

TEST_F(Lists, ItemsMadeOnDemandAreMadeWhenReachedAndStayInOrder)
{
	Open(B_MULTIPLE_SELECTION_LIST, 2);
	auto made = std::make_shared<std::set<int32>>();
	int deleted = 0;
	auto make = [this, made, &deleted](const char* prefix) {
		return [this, made, prefix, &deleted](int32 i) {
			made->insert(i);
			return new SpyItem((prefix + std::to_string(i)).c_str(), reads, &deleted);
		};
	};
	constexpr int32 kMade = 100000;
	list->AddItemsMadeOnDemand(kMade, make("made "));
	ASSERT_EQ(list->CountItems(), kMade + 2);
	const std::vector<std::string> painted = Painted();
	ASSERT_GT(painted.size(), 3u);
	std::vector<std::string> expected = Lines(0, 1);
	for (size_t i = 0; expected.size() < painted.size(); i++)
		expected.push_back("made " + std::to_string(i));
	EXPECT_EQ(painted, expected);
	// The last line is measured for the list's width.
	EXPECT_LT(made->size(), painted.size() + 2) << "showing the list makes the items in sight";
	EXPECT_EQ(list->CurrentSelection(), -1);
	list->DeselectAll();
	EXPECT_FALSE(list->IsItemSelected(50000));
	EXPECT_EQ(made->count(50000 - 2), 0u) << "what is not made is not selected";

	list->Select(50000);
	list->Select(7, true);
	EXPECT_EQ(Selection(list), (std::vector<int32>{7, 50000}));
	EXPECT_STREQ(list->ItemAt(50000)->DisplayText(), "made 49998");
	EXPECT_EQ(list->ItemAt(kMade + 2), nullptr);
	const size_t before = made->size();
	list->DeselectAll();
	EXPECT_EQ(made->size(), before) << "deselecting makes nothing";
	EXPECT_EQ(list->CurrentSelection(), -1);

	// Adding or removing makes what is left to make first.
	list->AddItem(new SpyItem("last", reads, &deleted));
	EXPECT_EQ(made->size(), static_cast<size_t>(kMade));
	EXPECT_STREQ(list->ItemAt(kMade + 1)->DisplayText(), "made 99999");
	EXPECT_STREQ(list->ItemAt(kMade + 2)->DisplayText(), "last");
	list->AddItemsMadeOnDemand(2, make("more "));
	delete list->RemoveItem(3);
	EXPECT_STREQ(list->ItemAt(3)->DisplayText(), "made 2");
	EXPECT_STREQ(list->ItemAt(kMade + 3)->DisplayText(), "more 1");
	EXPECT_EQ(list->CountItems(), kMade + 4);
	delete window;
	window = nullptr;
	EXPECT_EQ(deleted, kMade + 3) << "the list deleted every item it made, and only those";
}

} // namespace
