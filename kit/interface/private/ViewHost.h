// The view tree as the window's canvas and the host widgets see it.
// Kit-internal.
#pragma once

#include <QColor>
#include <QPointF>
#include <memory>
#include <utility>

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

	// LayoutChanged() of view and every view under it whose host widget
	// follows it; subtrees without one are not visited.
	static void NotifyLayoutChanged(BView* view);
	// Whether view's host widget follows its place (follow_view below).
	static void SetFollows(BView* view, bool follows);
	// Adds delta to the follower counts of view and its ancestors.
	static void CountFollowers(BView* view, int64 delta);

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

	// The index range of view's children that may meet the columns left
	// to right of its own coordinates; those outside it do not.
	static std::pair<size_t, size_t> ChildrenAcross(BView* view, float left, float right);

private:
	static void IndexChildren(BView::Extra& extra);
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
		ViewHost::SetFollows(view, false);
		return false;
	}
	const bool made = host == nullptr;
	if (made)
		host = std::make_unique<Host>(view, canvas);
	ViewHost::SetFollows(view, true);
	host->Place();
	return made;
}

inline QColor to_qcolor(rgb_color color)
{
	return QColor(color.red, color.green, color.blue, color.alpha);
}

// The painter of the view whose Draw() runs now, or null for any other view.
QPainter* painter_of(const BView* view);
// The view is going: so is a line array it left open.
void forget_line_array(const BView* view);

} // namespace kit
