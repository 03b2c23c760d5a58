// Given a view in a scroll view, a wheel or touchpad turned over the view (or
// over a view inside it) must scroll it through its bar, as a wheel over the
// bar itself does; and the bar, once it has the focus, takes its keys.
#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <memory>

#include "KitFixture.h"
#include "ScrollBar.h"
#include "ScrollView.h"

namespace {

class Wheel : public KitTest {
protected:
	// A target 300 by 150 under bars as asked, with a child view inside it
	// and a plain view beside the scroll view.
	void Open(bool horizontal, bool vertical)
	{
		window.reset(new SpyWindow(BRect(0, 0, 499, 199)));
		target = new SpyView(BRect(0, 0, 299, 149), "target", B_FOLLOW_ALL);
		target->AddChild(new SpyView(BRect(20, 20, 79, 79), "inner"));
		window->AddChild(new BScrollView("scr", target, B_FOLLOW_LEFT_TOP, 0, horizontal, vertical,
			B_NO_BORDER));
		window->AddChild(new SpyView(BRect(400, 0, 499, 99), "beside"));
		for (orientation way : {B_HORIZONTAL, B_VERTICAL}) {
			if (BScrollBar* bar = target->ScrollBar(way)) {
				bar->SetRange(0, 1000);
				bar->SetSteps(10, 100);
			}
		}
		window->Show();
		Settle();
	}

	// Turns the wheel by angle over the canvas at (x, y).
	void Turn(int x, int y, QPoint angle, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
	{
		QWidget* canvas = kit::testing::HostWindow(window.get())->childAt(x, y);
		ASSERT_NE(canvas, nullptr);
		ASSERT_EQ(qobject_cast<QScrollBar*>(canvas), nullptr) << "over a bar, not the canvas";
		QPointF at(x, y);
		QWheelEvent event(at, canvas->mapToGlobal(at), QPoint(), angle, Qt::NoButton, modifiers,
			Qt::NoScrollPhase, false);
		QApplication::sendEvent(canvas, &event);
	}

	float Lines(int notches) const
	{
		return static_cast<float>(notches * QApplication::wheelScrollLines() * 10);
	}

	std::unique_ptr<SpyWindow> window;
	SpyView* target = nullptr;
};

TEST_F(Wheel, TurnedOverTheTargetScrollsItThroughItsBar)
{
	const struct {
		const char* fault;
		bool horizontalBar, verticalBar;
		int x, y;
		QPoint angle;
		int across, down; // lines scrolled
	} cases[] = {
		{"a vertical wheel leaves a horizontal-only bar still", true, false, 150, 75,
			QPoint(0, -120), 1, 0},
		{"a view inside the target keeps the wheel", true, false, 40, 40, QPoint(0, -240), 2, 0},
		{"a horizontal wheel is not taken", true, false, 150, 75, QPoint(-120, 0), 1, 0},
		{"a vertical wheel moves the horizontal bar beside a vertical one", true, true, 150, 75,
			QPoint(0, -120), 0, 1},
		{"a horizontal wheel moves the vertical bar beside a horizontal one", true, true, 150, 75,
			QPoint(-120, 0), 1, 0},
		{"a view that no bar targets scrolls a neighbour", true, true, 450, 50, QPoint(0, -120), 0,
			0},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.fault);
		Open(c.horizontalBar, c.verticalBar);
		Turn(c.x, c.y, c.angle);
		EXPECT_EQ(target->LeftTop().x, Lines(c.across));
		EXPECT_EQ(target->LeftTop().y, Lines(c.down));
	}
}

TEST_F(Wheel, TurnedBackItScrollsBackAndStopsAtTheStart)
{
	Open(true, false);
	BScrollBar* bar = target->ScrollBar(B_HORIZONTAL);
	bar->SetValue(500);
	Turn(150, 75, QPoint(0, 120));
	EXPECT_EQ(bar->Value(), 500 - Lines(1));
	for (int i = 0; i < 40; i++)
		Turn(150, 75, QPoint(0, 120));
	EXPECT_EQ(target->LeftTop(), BPoint(0, 0));
}

TEST_F(Wheel, ABarWithTheFocusTakesItsKeys)
{
	Open(true, false);
	BScrollBar* bar = target->ScrollBar(B_HORIZONTAL);
	QScrollBar* host = kit::testing::HostWindow(window.get())->findChild<QScrollBar*>();
	ASSERT_NE(host, nullptr);
	kit::testing::MakeActive(window.get());
	host->setFocus(Qt::TabFocusReason);
	ASSERT_TRUE(host->hasFocus()) << "the bar can take the focus";
	const struct {
		Qt::Key key;
		float value;
	} presses[] = {
		{Qt::Key_Right, 10},
		{Qt::Key_Right, 20},
		{Qt::Key_Left, 10},
		{Qt::Key_PageDown, 110},
		{Qt::Key_End, 1000},
		{Qt::Key_PageUp, 900},
		{Qt::Key_Home, 0},
	};
	for (const auto& press : presses) {
		QTest::keyClick(host, press.key);
		EXPECT_EQ(bar->Value(), press.value) << QTest::toString(press.key);
		EXPECT_EQ(target->LeftTop().x, press.value);
	}
}

} // namespace
