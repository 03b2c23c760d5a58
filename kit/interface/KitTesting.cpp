/*
 * Drives windows from a test by acting on the Qt objects behind them, so input takes the same path
 * as a user's. WindowBackend and MenuHost lead from a kit window or menu item to its host widget
 * or action. Effects that arrive as posted events or messages need ProcessPendingEvents() before a
 * test looks at them.
 */
#include "KitTesting.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QTest>
#include <QWidget>

#include "EventQueue.h"
#include "MenuHost.h"
#include "Window.h"
#include "WindowBackend.h"

namespace kit::testing {

void ProcessPendingEvents()
{
	EventQueue& queue = EventQueue::Default();
	// A few quiet rounds in a row: handling one side may give the other work.
	for (int quiet = 0, rounds = 0; quiet < 3 && rounds < 100000; rounds++) {
		// Outside a running event loop processEvents() leaves deferred deletions waiting, so they
		// are sent explicitly.
		QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
		QCoreApplication::processEvents(QEventLoop::AllEvents);
		// A held queue counts as quiet; otherwise waiting messages would keep this loop busy while
		// an alert is up.
		if (!queue.IsEmpty() && !queue.IsHeld()) {
			queue.DispatchPending();
			quiet = 0;
		} else {
			quiet++;
		}
	}
}

QWidget* HostWindow(BWindow* window)
{
	return WindowBackend::Of(window)->HostWidget();
}

void MakeActive(BWindow* window)
{
	QWidget* host = HostWindow(window);
	host->activateWindow();
	// Where the window system does not activate the window in time, Qt is told directly.
	if (!QTest::qWaitForWindowActive(host))
		QApplication::setActiveWindow(host);
}

void CloseByUser(BWindow* window)
{
	HostWindow(window)->close();
}

bool PickMenuItem(BMenuItem* item)
{
	QAction* action = MenuHost::ActionOf(item);
	if (action == nullptr || !action->isEnabled())
		return false;
	action->trigger();
	return true;
}

bool HostShowsMark(const BMenuItem* item)
{
	const QAction* action = MenuHost::ActionOf(item);
	return action != nullptr && action->isCheckable() && action->isChecked();
}

std::string HostToolTip(const BMenuItem* item)
{
	const QAction* action = MenuHost::ActionOf(item);
	return action != nullptr ? action->toolTip().toStdString() : std::string();
}

std::string ShortcutText(const BMenuItem* item)
{
	return MenuHost::ShortcutOf(item).toString(QKeySequence::PortableText).toStdString();
}

void TypeKeys(BWindow* window, const char* keys)
{
	QKeySequence sequence
		= QKeySequence::fromString(QString::fromUtf8(keys), QKeySequence::PortableText);
	QWidget* host = HostWindow(window);
	QWidget* target = host->focusWidget() != nullptr ? host->focusWidget() : host;
	// A sequence may hold several chords: "Ctrl+K, Ctrl+C" makes two clicks, both to the widget
	// that had the focus at the start.
	for (int i = 0; i < sequence.count(); i++)
		QTest::keyClick(target, sequence[i].key(), sequence[i].keyboardModifiers());
}

std::string ToolTipAt(BWindow* window, BPoint point)
{
	QRect area;
	const QPoint at(qRound(point.x), qRound(point.y));
	return WindowBackend::Of(window)->ToolTipAt(at, &area).toStdString();
}

} // namespace kit::testing
