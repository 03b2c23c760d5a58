/*
 * Joins a BWindow to Qt through a top-level widget and one canvas widget that fills it.
 * Invalidate() collects dirty rectangles, a queued Flush() hands them to Qt as one region, and the
 * paint event that follows comes back through Paint() to the view tree. Wheel turns, tooltip
 * requests, resizes and the user's close also arrive at the widgets and are passed to the backend,
 * which finds the view or scroll bar concerned. Until fTopView is set, painting and wheel events
 * do nothing.
 */
#include "WindowBackend.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QKeySequence>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "ListWidget.h"
#include "ScrollBar.h"
#include "ScrollBarHost.h"
#include "ScrollTargets.h"
#include "View.h"
#include "ViewHost.h"
#include "Window.h"

namespace kit {

class HostWindow : public QWidget {
public:
	explicit HostWindow(WindowBackend* backend) : fBackend(backend)
	{
		// Tooltips show in every window, not only the active one: a user
		// reads a bar of one window while working in another.
		setAttribute(Qt::WA_AlwaysShowToolTips);
	}

protected:
	void closeEvent(QCloseEvent* event) override
	{
		// The window closes only through Quit(), which the backend decides on.
		event->ignore();
		fBackend->UserClose();
	}
	void resizeEvent(QResizeEvent*) override { fBackend->HostResized(width(), height()); }

private:
	WindowBackend* fBackend;
};

class Canvas : public QWidget {
public:
	Canvas(WindowBackend* backend, QWidget* parent) : QWidget(parent), fBackend(backend)
	{
		// Qt then skips erasing the background, so the views' own fill must cover what is
		// repainted.
		setAttribute(Qt::WA_OpaquePaintEvent);
	}

protected:
	void paintEvent(QPaintEvent* event) override
	{
		QPainter painter(this);
		fBackend->Paint(painter, event->region());
		fBackend->Painted();
	}
	void wheelEvent(QWheelEvent* event) override { fBackend->Wheel(event); }
	// Qt asks when the pointer rests here, or on a host widget (a list, a
	// scroll bar) that shows no tooltip of its own.
	bool event(QEvent* event) override
	{
		if (event->type() != QEvent::ToolTip)
			return QWidget::event(event);
		auto* help = static_cast<QHelpEvent*>(event);
		QRect area;
		const QString text = fBackend->ToolTipAt(help->pos(), &area);
		if (text.isEmpty()) {
			QToolTip::hideText();
			event->ignore();
		} else {
			// Qt hides the tip once the pointer leaves area, which is in canvas coordinates like
			// the point asked about.
			QToolTip::showText(help->globalPos(), text, this, area);
		}
		return true;
	}

private:
	WindowBackend* fBackend;
};

namespace {

constexpr size_t kMaxDirtyRects = 8;

// Rounds outward, and QRect's two corners are both included: edges 10.2 and 19.5 become pixels 10
// to 20, 11 in all.
QRect to_qrect(BRect rect)
{
	int left = static_cast<int>(std::floor(rect.left));
	int top = static_cast<int>(std::floor(rect.top));
	int right = static_cast<int>(std::ceil(rect.right));
	int bottom = static_cast<int>(std::ceil(rect.bottom));
	return QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace

WindowBackend::WindowBackend(BWindow* window, BRect frame, const char* title)
	: fWindow(window),
	  fHost(new HostWindow(this)),
	  fCanvas(new kit::Canvas(this, fHost))
{
	SetTitle(title);
	SetFrame(frame);
	auto* close = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_W), fHost);
	QObject::connect(close, &QShortcut::activated, [this] { UserClose(); });
}

// The canvas and the Ctrl+W shortcut are children of the host window, so Qt deletes them with it.
WindowBackend::~WindowBackend()
{
	delete fHost;
}

QWidget* WindowBackend::HostWidget() const
{
	return fHost;
}

QWidget* WindowBackend::Canvas() const
{
	return fCanvas;
}

BRect WindowBackend::Frame() const
{
	QRect geometry = fHost->geometry();
	return BRect(geometry.left(), geometry.top(), geometry.right(), geometry.bottom());
}

// Edges are inclusive: left 100 and right 149 make 50 pixels. An invalid frame still yields a
// one-pixel window.
void WindowBackend::SetFrame(BRect frame)
{
	int width = static_cast<int>(std::lround(frame.Width())) + 1;
	int height = static_cast<int>(std::lround(frame.Height())) + 1;
	fHost->setGeometry(static_cast<int>(std::lround(frame.left)),
		static_cast<int>(std::lround(frame.top)), std::max(width, 1), std::max(height, 1));
	fCanvas->setGeometry(0, 0, fHost->width(), fHost->height());
}

void WindowBackend::SetTitle(const char* title)
{
	fTitle = title != nullptr ? title : "";
	fHost->setWindowTitle(QString::fromStdString(fTitle));
}

void WindowBackend::Show()
{
	// Only a change from hidden to shown asks for a new drawing; showing a visible window again
	// may bring no paint to wait for.
	if (!fShown)
		fDrawn = false;
	fShown = true;
	fHost->show();
}

void WindowBackend::WaitUntilDrawn(int maxMilliseconds)
{
	// The program's own messages come through socket notifiers: they wait,
	// so that nothing of the program runs within this call.
	const auto flags = QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers
		| QEventLoop::WaitForMoreEvents;
	QDeadlineTimer deadline(maxMilliseconds);
	QTimer wake;
	wake.setSingleShot(true);
	while (fShown && !fDrawn && !deadline.hasExpired()) {
		// WaitForMoreEvents sleeps until some event comes. The timer supplies one at the deadline,
		// without which a quiet window could hold the caller far longer.
		wake.start(static_cast<int>(std::max<qint64>(deadline.remainingTime(), 1)));
		QCoreApplication::processEvents(flags);
	}
}

void WindowBackend::Hide()
{
	fShown = false;
	fHost->hide();
}

void WindowBackend::Activate()
{
	if (!fShown)
		return;
	fHost->raise();
	fHost->activateWindow();
}

bool WindowBackend::IsActive() const
{
	return fHost->isActiveWindow();
}

// Any number of calls before the queued Flush() share it. A rectangle is joined to the first dirty
// one it meets; otherwise it is added, and the ninth makes the list collapse into one bounding
// rectangle, which may cover much that did not change.
void WindowBackend::Invalidate(BRect canvasRect)
{
	if (!fShown)
		return; // a window paints everything when it is shown
	// Views far outside the canvas (a scrolled chart's) need no painting.
	canvasRect = canvasRect & BRect(0, 0, fCanvas->width() - 1, fCanvas->height() - 1);
	if (!canvasRect.IsValid())
		return;
	if (!fFlushPosted) {
		fFlushPosted = true;
		QMetaObject::invokeMethod(
			fCanvas, [this] { Flush(); }, Qt::QueuedConnection);
	}
	for (BRect& dirty : fDirty) {
		if (dirty.Intersects(canvasRect)) {
			dirty = dirty | canvasRect;
			return;
		}
	}
	fDirty.push_back(canvasRect);
	// A region of thousands of small rectangles would cost more to build
	// than the repaint of their bounding rectangle.
	if (fDirty.size() > kMaxDirtyRects) {
		BRect bounding = fDirty.front();
		for (const BRect& dirty : fDirty)
			bounding = bounding | dirty;
		fDirty.assign(1, bounding);
	}
}

void WindowBackend::Flush()
{
	// Cleared first, so that a later Invalidate() posts a new flush.
	fFlushPosted = false;
	QRegion region;
	for (const BRect& dirty : fDirty)
		region += to_qrect(dirty);
	fDirty.clear();
	fCanvas->update(region);
}

void WindowBackend::Paint(QPainter& painter, const QRegion& area)
{
	if (fTopView == nullptr)
		return;
	// A view's Draw() runs once for each rectangle of the region it meets, so possibly several
	// times in one paint.
	for (const QRect& rect : area)
		ViewHost::Paint(fTopView, painter, QPointF(0, 0), QRectF(rect));
}

void WindowBackend::Wheel(QWheelEvent* event)
{
	// Stays so when no bar is found, and Qt offers the event to the parent widget.
	event->ignore();
	if (fTopView == nullptr)
		return;
	const QPointF at = event->position();
	const QPoint delta = event->angleDelta();
	const orientation way = std::abs(delta.x()) > std::abs(delta.y()) ? B_HORIZONTAL : B_VERTICAL;
	const orientation other = way == B_HORIZONTAL ? B_VERTICAL : B_HORIZONTAL;
	// The innermost view with a usable bar wins. Each view is asked for a bar in the main
	// direction of the turn, then for the other, so a vertical wheel also scrolls a view that has
	// just a horizontal bar.
	for (BView* view = ViewHost::ViewAt(fTopView, BPoint(at.x(), at.y())); view != nullptr;
		 view = view->Parent()) {
		BScrollBar* bar = scroll_bar_of(view, way);
		if (bar == nullptr)
			bar = scroll_bar_of(view, other);
		QScrollBar* widget = bar != nullptr ? ScrollBarHost::WidgetOf(bar) : nullptr;
		if (widget == nullptr)
			continue;
		// The host bar scrolls as it does under the pointer: by lines of
		// its small step, a page with Shift or Ctrl.
		QWheelEvent forwarded(widget->mapFrom(fCanvas, at), event->globalPosition(),
			event->pixelDelta(), delta, event->buttons(), event->modifiers(), event->phase(),
			event->inverted(), event->source());
		QCoreApplication::sendEvent(widget, &forwarded);
		event->setAccepted(forwarded.isAccepted());
		return;
	}
}

// Host lists lie above the views and are asked first, for the row under the point. Without an
// answer there, the views are asked from the innermost outwards, and the first text that is not
// empty wins.
QString WindowBackend::ToolTipAt(QPoint point, QRect* area) const
{
	for (QWidget* widget = fCanvas->childAt(point); widget != nullptr && widget != fCanvas;
		 widget = widget->parentWidget()) {
		const auto* list = dynamic_cast<const ListWidget*>(widget);
		if (list == nullptr)
			continue;
		QRect row;
		const QString text = list->ToolTipAt(list->viewport()->mapFrom(fCanvas, point), &row);
		if (!text.isEmpty()) {
			*area = QRect(list->viewport()->mapTo(fCanvas, row.topLeft()), row.size());
			return text;
		}
		break;
	}
	if (fTopView == nullptr)
		return QString();
	const BPoint at(static_cast<float>(point.x()), static_cast<float>(point.y()));
	for (BView* view = ViewHost::ViewAt(fTopView, at); view != nullptr; view = view->Parent()) {
		BPoint offset;
		std::string text;
		if (!ViewHost::WindowOffset(view, &offset))
			break;
		// The view is asked in its own coordinates, so its canvas offset is taken off.
		if (view->GetToolTipAt(BPoint(at.x - offset.x, at.y - offset.y), &text) && !text.empty()) {
			*area = to_qrect(ViewHost::WindowRect(view)) & fCanvas->rect();
			return QString::fromStdString(text);
		}
	}
	return QString();
}

void WindowBackend::UserClose()
{
	// A window that is quitting still exists until its queued messages are handled; a second close
	// must not ask QuitRequested() again.
	if (fWindow->IsQuitting())
		return;
	if (fWindow->QuitRequested())
		fWindow->Quit();
}

void WindowBackend::HostResized(int width, int height)
{
	fCanvas->setGeometry(0, 0, width, height);
	// Inclusive edges again: a host 200 pixels wide gives the top view a width of 199.
	if (fTopView != nullptr)
		fTopView->ResizeTo(static_cast<float>(width - 1), static_cast<float>(height - 1));
}

} // namespace kit
