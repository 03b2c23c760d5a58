// The view tree as the window's canvas and the host widgets see it.
// Kit-internal.
#pragma once

#include <QColor>
#include <QPointF>
#include <memory>

#include "View.h"

class QPainter;
class QRectF;
class QWidget;

namespace kit {

class ViewHost {
public:
	// Canvas position of the view's own coordinate origin (its bounds'
	// left-top shows there), or false when the view is not in a window's tree.
	static bool WindowOffset(const BView* view, BPoint* offset);
	// The view's frame in canvas coordinates (invalid outside a window).
	static BRect WindowRect(const BView* view);

	// LayoutChanged() of view and every view under it.
	static void NotifyLayoutChanged(BView* view);

	// Puts widget at the view's place on its window's canvas, visible as the
	// view is; a view without a window hides it.
	static void Place(QWidget* widget, const BView* view);
	// The canvas of the view's window, or null.
	static QWidget* Canvas(const BView* view);
	// The deepest shown view of the tree under view that covers point, given
	// in the coordinates of view's parent (the canvas's for the top view);
	// null when view does not cover it.
	static BView* ViewAt(BView* view, BPoint point);

	// Paints view and the views under it that meet clip (canvas coordinates);
	// frameOrigin is the canvas position of the view's frame left-top.
	static void Paint(BView* view, QPainter& painter, QPointF frameOrigin, const QRectF& clip);
};

// Keeps a control's host widget in step with its view: made when the view
// reaches a window's canvas, placed at every change, deleted when the view
// leaves. Answers whether the host was made just now.
template<typename Host, typename View>
bool follow_view(View* view, std::unique_ptr<Host>& host)
{
	QWidget* canvas = ViewHost::Canvas(view);
	if (canvas == nullptr) {
		host.reset();
		return false;
	}
	const bool made = host == nullptr;
	if (made)
		host = std::make_unique<Host>(view, canvas);
	host->Place();
	return made;
}

inline QColor to_qcolor(rgb_color color)
{
	return QColor(color.red, color.green, color.blue, color.alpha);
}

// The painter of the view whose Draw() runs now, or null for any other view.
QPainter* painter_of(const BView* view);

} // namespace kit
