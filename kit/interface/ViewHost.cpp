/*
 * Places, paints and hit-tests a window's tree of views on its one Qt canvas. Positions come from
 * walking up the parents or down the children, adding each frame's left-top less the view's scroll
 * position. Paint() names the view whose Draw() runs together with its painter, and painter_of()
 * hands that painter to the drawing calls. Paint() and ViewAt() search long child lists through an
 * index built on first need.
 */
#include "ViewHost.h"

#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "ViewExtra.h"
#include "Window.h"
#include "WindowBackend.h"

namespace kit {

namespace {

const BView* sDrawingView = nullptr;
QPainter* sDrawingPainter = nullptr;

// Remembers the previous view and painter and puts them back on leaving the block, so both are
// null again after the outermost Draw().
class DrawingScope {
public:
	DrawingScope(const BView* view, QPainter* painter)
		: fView(sDrawingView),
		  fPainter(sDrawingPainter)
	{
		sDrawingView = view;
		sDrawingPainter = painter;
	}
	~DrawingScope()
	{
		sDrawingView = fView;
		sDrawingPainter = fPainter;
	}
	DrawingScope(const DrawingScope&) = delete;
	DrawingScope& operator=(const DrawingScope&) = delete;

private:
	const BView* fView;
	QPainter* fPainter;
};

// Fewer children are simply all looked at.
constexpr size_t kIndexedChildren = 64;

} // namespace

QPainter* painter_of(const BView* view)
{
	return view == sDrawingView ? sDrawingPainter : nullptr;
}

// Gives the canvas position of the view's own 0, 0. A view at frame left 20, scrolled to 5, in an
// unscrolled parent at 10 gets 15 + 10 = 25, so its visible left edge, 5, falls at 30. On false,
// offset is untouched.
bool ViewHost::WindowOffset(const BView* view, BPoint* offset)
{
	if (view->fWindow == nullptr)
		return false;
	float x = 0;
	float y = 0;
	const BView* top = view;
	for (const BView* v = view; v != nullptr; v = v->fParent) {
		const BPoint scroll = v->LeftTop();
		x += v->fFrame.left - scroll.x;
		y += v->fFrame.top - scroll.y;
		top = v;
	}
	if (top != WindowBackend::Of(view->fWindow)->TopView())
		return false;
	*offset = BPoint(x, y);
	return true;
}

BRect ViewHost::WindowRect(const BView* view)
{
	BPoint offset;
	if (!WindowOffset(view, &offset))
		return BRect();
	return view->Bounds().OffsetBy(offset.x, offset.y);
}

void ViewHost::NotifyLayoutChanged(BView* view)
{
	// fFollowers counts the following views of the whole subtree, this one included, so branches
	// without any are skipped.
	if (view->fFollowers == 0)
		return;
	if (view->fFollows)
		view->LayoutChanged();
	for (BView* child : view->Children())
		NotifyLayoutChanged(child);
}

void ViewHost::SetFollows(BView* view, bool follows)
{
	// A repeated call must not count the view twice in its ancestors.
	if (view->fFollows == follows)
		return;
	view->fFollows = follows;
	CountFollowers(view, follows ? 1 : -1);
}

void ViewHost::CountFollowers(BView* view, int64 delta)
{
	if (delta == 0)
		return;
	for (BView* v = view; v != nullptr; v = v->fParent)
		v->fFollowers = static_cast<uint32>(v->fFollowers + delta);
}

// reach[i] is the rightmost edge among children 0 to i: right edges 10, 50, 20 give 10, 50, 50.
// Order stays Unsorted unless the whole pass succeeds.
void ViewHost::IndexChildren(BView::Extra& extra)
{
	const std::vector<BView*>& children = extra.children;
	extra.order = BView::Extra::Order::Unsorted;
	std::vector<float>().swap(extra.reach);
	if (children.size() < kIndexedChildren)
		return;
	std::vector<float> reach(children.size());
	float rightmost = children.front()->Frame().right;
	for (size_t i = 0; i < children.size(); i++) {
		const BRect frame = children[i]->Frame();
		if (i > 0 && !(frame.left >= children[i - 1]->Frame().left))
			return;
		rightmost = std::max(rightmost, frame.right);
		reach[i] = rightmost;
	}
	extra.reach = std::move(reach);
	extra.order = BView::Extra::Order::ByLeft;
}

// The half-open range may hold children outside the span, so callers still test frames. In an
// indexed list with left edges 0, 10, 30 and reach 10, 50, 50, the span 20 to 25 gives {1, 2}.
// Only Unknown triggers indexing: a change of children or frames must set it again.
std::pair<size_t, size_t> ViewHost::ChildrenAcross(BView* view, float left, float right)
{
	if (view->fExtra == nullptr)
		return {0, 0};
	BView::Extra& extra = *view->fExtra;
	const std::vector<BView*>& children = extra.children;
	if (extra.order == BView::Extra::Order::Unknown)
		IndexChildren(extra);
	if (extra.order != BView::Extra::Order::ByLeft)
		return {0, children.size()};
	// reach never decreases, nor do the left edges.
	const size_t first = static_cast<size_t>(
		std::lower_bound(extra.reach.begin(), extra.reach.end(), left) - extra.reach.begin());
	const auto beyond = std::partition_point(children.begin() + static_cast<std::ptrdiff_t>(first),
		children.end(), [right](const BView* child) { return child->fFrame.left <= right; });
	return {first, static_cast<size_t>(beyond - children.begin())};
}

void ViewHost::Place(QWidget* widget, const BView* view)
{
	BRect rect = WindowRect(view);
	if (!rect.IsValid() || view->IsHidden()) {
		widget->hide();
		return;
	}
	int left = static_cast<int>(std::lround(rect.left));
	int top = static_cast<int>(std::lround(rect.top));
	int width = static_cast<int>(std::lround(rect.Width())) + 1;
	int height = static_cast<int>(std::lround(rect.Height())) + 1;
	widget->setGeometry(left, top, width, height);
	widget->show();
}

QWidget* ViewHost::Canvas(const BView* view)
{
	if (view->fWindow == nullptr)
		return nullptr;
	return WindowBackend::Of(view->fWindow)->Canvas();
}

BView* ViewHost::ViewAt(BView* view, BPoint point)
{
	const BRect& frame = view->fFrame;
	if (view->fHidden || point.x < frame.left || point.x >= frame.right + 1 || point.y < frame.top
		|| point.y >= frame.bottom + 1)
		return nullptr;
	const BPoint scroll = view->LeftTop();
	BPoint inner(point.x - frame.left + scroll.x, point.y - frame.top + scroll.y);
	// The last child added is drawn on top.
	const std::vector<BView*>& children = view->Children();
	// A child is hit until one past its right edge, hence the wider search: one with right 9 is
	// still found at 9.5.
	const auto [first, last] = ChildrenAcross(view, inner.x - 1, inner.x);
	for (size_t i = last; i-- > first;) {
		if (BView* hit = ViewAt(children[i], inner))
			return hit;
	}
	return view;
}

// Edges are inclusive: a view covers the canvas from its frame's left-top to
// one pixel past its right-bottom.
void ViewHost::Paint(BView* view, QPainter& painter, QPointF frameOrigin, const QRectF& clip)
{
	if (view->fHidden)
		return;
	QRectF area
		= QRectF(frameOrigin, QSizeF(view->fFrame.Width() + 1, view->fFrame.Height() + 1)) & clip;
	if (area.isEmpty())
		return;
	const BPoint scroll = view->LeftTop();
	QPointF origin = frameOrigin - QPointF(scroll.x, scroll.y);
	// In the view's coordinates, with inclusive edges: a canvas area from 10 to 30 with origin 5
	// becomes 5 to 24.
	BRect update(area.left() - origin.x(), area.top() - origin.y(), area.right() - origin.x() - 1,
		area.bottom() - origin.y() - 1);

	// This replaces the clip left by a parent or sibling; area already lies within the parent's.
	painter.setClipRect(area);
	painter.fillRect(area, to_qcolor(view->fViewColor));
	if (view->fFlags & B_WILL_DRAW) {
		// Draw() may change pen, font or transform; the children are painted in canvas coordinates
		// again.
		painter.save();
		painter.translate(origin);
		DrawingScope scope(view, &painter);
		view->Draw(update);
		painter.restore();
	}
	const std::vector<BView*>& children = view->Children();
	const auto [first, last] = ChildrenAcross(view, update.left, update.right);
	for (size_t i = first; i < last; i++) {
		BView* child = children[i];
		const BRect& frame = child->fFrame;
		if (frame.left > update.right || frame.right < update.left || frame.top > update.bottom
			|| frame.bottom < update.top)
			continue;
		Paint(child, painter, origin + QPointF(frame.left, frame.top), area);
	}
}

} // namespace kit
