// Tooltips: the window's canvas finds the text for the pointer's place in
// the kit's view tree (and a list's rows), and Qt's tooltip shows it.
#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>
#include <string>

#include "KitFixture.h"
#include "ListView.h"
#include "ListWidget.h"
#include "WindowBackend.h"

namespace {

// Answers for each tenth of its width on its own, as a chart answers for
// its columns.
class ColumnsView : public BView {
public:
	explicit ColumnsView(BRect frame) : BView(frame, "columns", B_FOLLOW_LEFT_TOP, B_WILL_DRAW) {}

	bool GetToolTipAt(BPoint point, std::string* text) override
	{
		*text = "column " + std::to_string(static_cast<int>(point.x / 10));
		return true;
	}
};

class ToolTips : public KitTest {
protected:
	// In a 300x150 window: an outer view at 10,10 with an inner one and a
	// plain one inside it, a columns view scrolled by 20, and a list whose
	// first row has a tooltip and whose second has none.
	void SetUp() override
	{
		window = new SpyWindow(BRect(100, 100, 399, 249));
		auto* outer = new BView(BRect(10, 10, 109, 69), "outer", B_FOLLOW_LEFT_TOP, 0);
		outer->SetToolTip("outer");
		auto* inner = new BView(BRect(10, 10, 39, 29), "inner", B_FOLLOW_LEFT_TOP, 0);
		inner->SetToolTip("inner");
		outer->AddChild(inner);
		outer->AddChild(new BView(BRect(50, 10, 79, 29), "plain", B_FOLLOW_LEFT_TOP, 0));
		window->AddChild(outer);
		auto* columns = new ColumnsView(BRect(10, 80, 109, 99));
		columns->ScrollTo(20, 0);
		window->AddChild(columns);
		list = new BListView(BRect(150, 10, 289, 139), "list");
		auto* first = new BStringItem("first");
		first->SetToolTip("the first row");
		list->AddItem(first);
		list->AddItem(new BStringItem("second"));
		list->SetToolTip("the list");
		window->AddChild(list);
		window->Show();
		Settle();
		host = kit::testing::HostWindow(window)->findChild<kit::ListWidget*>();
		ASSERT_NE(host, nullptr);
	}
	void TearDown() override
	{
		window->Quit();
		Settle();
	}

	// A point of the window over the list's row.
	BPoint OverRow(int32 row) const
	{
		const QPoint centre = host->viewport()->mapTo(Canvas(), host->RowRect(row).center());
		return BPoint(static_cast<float>(centre.x()), static_cast<float>(centre.y()));
	}
	QWidget* Canvas() const { return kit::WindowBackend::Of(window)->Canvas(); }

	SpyWindow* window = nullptr;
	BListView* list = nullptr;
	kit::ListWidget* host = nullptr;
};

TEST_F(ToolTips, TheDeepestViewWithATextAnswersForThePointer)
{
	struct Case {
		const char* name;
		BPoint point;
		std::string expected;
	} cases[] = {
		{"a view's own text", BPoint(15, 15), "outer"},
		{"a nested view's own text", BPoint(25, 25), "inner"},
		{"a nested view without one shows its parent's", BPoint(65, 25), "outer"},
		{"the edge of a view is in it", BPoint(109, 69), "outer"},
		{"a view answering for its place, scrolled", BPoint(15, 85), "column 2"},
		{"the same view further right", BPoint(105, 85), "column 11"},
		{"nothing elsewhere", BPoint(5, 5), ""},
		{"nothing past a view's edge", BPoint(110, 70), ""},
	};
	for (const Case& c : cases)
		EXPECT_EQ(kit::testing::ToolTipAt(window, c.point), c.expected) << c.name;
}

TEST_F(ToolTips, AListRowShowsItsOwnTextElseTheList)
{
	EXPECT_EQ(kit::testing::ToolTipAt(window, OverRow(0)), "the first row");
	EXPECT_EQ(kit::testing::ToolTipAt(window, OverRow(1)), "the list");
	list->ItemAt(0)->SetToolTip(nullptr);
	list->SetToolTip(nullptr);
	EXPECT_EQ(kit::testing::ToolTipAt(window, OverRow(0)), "");
	EXPECT_EQ(kit::testing::ToolTipAt(window, BPoint(200, 130)), "") << "below the rows";
}

// Given the help event Qt sends when the pointer rests, on the canvas and on
// the list's viewport (which passes it on), Qt's own tooltip shows the text.
TEST_F(ToolTips, QtShowsTheTextWhereThePointerRests)
{
	struct Case {
		const char* name;
		QWidget* receiver;
		BPoint point; // in the window
		const char* expected;
	} cases[] = {
		{"a nested view", Canvas(), BPoint(25, 25), "inner"},
		{"a list row", host->viewport(), OverRow(0), "the first row"},
	};
	for (const Case& c : cases) {
		const QPoint inWindow(static_cast<int>(c.point.x), static_cast<int>(c.point.y));
		const QPoint at = c.receiver->mapFrom(Canvas(), inWindow);
		QHelpEvent event(QEvent::ToolTip, at, c.receiver->mapToGlobal(at));
		QApplication::sendEvent(c.receiver, &event);
		EXPECT_TRUE(QToolTip::isVisible()) << c.name;
		EXPECT_EQ(QToolTip::text().toStdString(), c.expected) << c.name;
	}
	QToolTip::hideText();
}

} // namespace
