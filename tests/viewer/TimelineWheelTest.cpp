// Given the day timeline of two years at its default frame, far wider than
// its window, the mouse wheel over the chart must scroll it sideways, as the
// scroll bar's arrows do.
#include <QApplication>
#include <QWheelEvent>
#include <QWidget>
#include <ScrollBar.h>
#include <memory>

#include "BalkenWin.h"
#include "KitTesting.h"
#include "LogFixture.h"
#include "SampleHistory.h"
#include "StatistikView.h"

namespace {

// Sends made-up Qt wheel events to the widget under a point of the chart, and checks that the
// view's left edge and the horizontal scroll bar's value move together, ten units per wheel line.
class Timeline : public LogFixture {};

TEST_F(Timeline, TheWheelOverTheChartScrollsItSideways)
{
	test_clock::ScopedPresent present(sample_history::kPresent);
	Load(sample_history::Records());
	testing::internal::CaptureStdout();
	std::unique_ptr<BalkenWin> window(new EndlDayWin(BRect(220, 220, 320, 370), log.get()));
	testing::internal::GetCapturedStdout();
	window->Show();
	kit::testing::ProcessPendingEvents();
	StatistikView* chart = window->ChartView();
	BScrollBar* bar = chart->ScrollBar(B_HORIZONTAL);
	ASSERT_NE(bar, nullptr);
	// Starts away from the left end, so that the case scrolling back has room to move.
	bar->SetValue(1000);

	// Lines per notch are a Qt setting, so the distances follow it: at 3 lines, one notch (120)
	// moves 30 and two notches up move -60.
	const int lines = QApplication::wheelScrollLines();
	const struct {
		const char* turn;
		QPoint angle;
		float moved;
	} cases[] = {
		{"one notch down goes on in time", QPoint(0, -120), 10.0f * lines},
		{"two notches up go back", QPoint(0, 240), -20.0f * lines},
		{"a horizontal wheel to the right goes on", QPoint(-120, 0), 10.0f * lines},
	};
	QWidget* host = kit::testing::HostWindow(window.get());
	const QPoint overChart(50, 70);
	// sendEvent does no hit testing, so the widget under the point is looked up here.
	QWidget* canvas = host->childAt(overChart);
	ASSERT_NE(canvas, nullptr);
	for (const auto& c : cases) {
		// The cases share one window, each starting where the last stopped, so differences are
		// compared.
		const float before = chart->LeftTop().x;
		QWheelEvent event(overChart, host->mapToGlobal(QPointF(overChart)), QPoint(), c.angle,
			Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
		QApplication::sendEvent(canvas, &event);
		EXPECT_EQ(chart->LeftTop().x - before, c.moved) << c.turn;
		EXPECT_EQ(bar->Value(), chart->LeftTop().x) << c.turn;
	}
}

} // namespace
