#include "ViewHost.h"

#include <QPainter>
#include <QWidget>
#include <cmath>

#include "Window.h"
#include "WindowBackend.h"

namespace kit {

namespace {

const BView* sDrawingView = nullptr;
QPainter* sDrawingPainter = nullptr;

class DrawingScope {
public:
	DrawingScope(const BView* view, QPainter* painter)
		: fView(sDrawingView), fPainter(sDrawingPainter)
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

} // namespace

QPainter* painter_of(const BView* view)
{
	return view == sDrawingView ? sDrawingPainter : nullptr;
}

bool ViewHost::WindowOffset(const BView* view, BPoint* offset)
{
	if (view->fWindow == nullptr)
		return false;
	float x = 0;
	float y = 0;
	const BView* top = view;
	for (const BView* v = view; v != nullptr; v = v->fParent) {
		x += v->fFrame.left - v->fScroll.x;
		y += v->fFrame.top - v->fScroll.y;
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
	view->LayoutChanged();
	for (size_t i = 0; i < view->fChildren.size(); i++)
		NotifyLayoutChanged(view->fChildren[i]);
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
	BPoint inner(point.x - frame.left + view->fScroll.x, point.y - frame.top + view->fScroll.y);
	// The last child added is drawn on top.
	for (size_t i = view->fChildren.size(); i-- > 0;) {
		if (BView* hit = ViewAt(view->fChildren[i], inner))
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
	QRectF area = QRectF(frameOrigin, QSizeF(view->fFrame.Width() + 1, view->fFrame.Height() + 1))
		& clip;
	if (area.isEmpty())
		return;
	QPointF origin = frameOrigin - QPointF(view->fScroll.x, view->fScroll.y);
	BRect update(area.left() - origin.x(), area.top() - origin.y(),
		area.right() - origin.x() - 1, area.bottom() - origin.y() - 1);

	painter.setClipRect(area);
	painter.fillRect(area, to_qcolor(view->fViewColor));
	if (view->fFlags & B_WILL_DRAW) {
		painter.save();
		painter.translate(origin);
		DrawingScope scope(view, &painter);
		view->Draw(update);
		painter.restore();
	}
	for (size_t i = 0; i < view->fChildren.size(); i++) {
		BView* child = view->fChildren[i];
		const BRect& frame = child->fFrame;
		if (frame.left > update.right || frame.right < update.left || frame.top > update.bottom
			|| frame.bottom < update.top)
			continue;
		Paint(child, painter, origin + QPointF(frame.left, frame.top), area);
	}
}

} // namespace kit
