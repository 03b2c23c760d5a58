// The drawing calls of BView: they act on the painter of the window's paint
// while the view's Draw() runs, and do nothing (but move the pen) elsewhere.
#include <QPainter>
#include <QString>
#include <cmath>
#include <numbers>

#include "FontAccess.h"
#include "View.h"
#include "ViewHost.h"

namespace {

// A one-pixel pen: a line covers the pixels its end points name, both
// included.
QPen pixel_pen(rgb_color color)
{
	QPen pen(kit::to_qcolor(color), 0);
	pen.setCapStyle(Qt::SquareCap);
	return pen;
}

} // namespace

void BView::MovePenTo(BPoint point)
{
	fPen = point;
}

// Rotation turns the text counter-clockwise about the pen; the canvas's y
// axis points down, so Qt turns by the negative angle.
void BView::DrawString(const char* string, escapement_delta*)
{
	DrawStringCondensed(string, 1);
}

void BView::DrawStringCondensed(const char* string, float widthFactor)
{
	if (string == nullptr)
		return;
	QString text = QString::fromUtf8(string);
	float width = fFont.StringWidth(string) * widthFactor;
	if (QPainter* painter = kit::painter_of(this)) {
		painter->save();
		painter->setFont(FontAccess::ToQFont(fFont));
		painter->setPen(kit::to_qcolor(fHighColor));
		painter->translate(fPen.x, fPen.y);
		if (fFont.Rotation() != 0)
			painter->rotate(-fFont.Rotation());
		if (widthFactor != 1)
			painter->scale(widthFactor, 1);
		painter->drawText(QPointF(0, 0), text);
		painter->restore();
	}
	double angle = fFont.Rotation() * std::numbers::pi / 180.0;
	fPen.x += static_cast<float>(width * std::cos(angle));
	fPen.y -= static_cast<float>(width * std::sin(angle));
}

void BView::BeginLineArray(int32 count)
{
	fLines.clear();
	if (count > 0)
		fLines.reserve(static_cast<size_t>(count));
	fInLineArray = true;
}

void BView::AddLine(BPoint start, BPoint end, rgb_color color)
{
	fLines.push_back(Line{start, end, color});
	if (!fInLineArray)
		EndLineArray();
}

void BView::EndLineArray()
{
	if (QPainter* painter = kit::painter_of(this)) {
		painter->save();
		for (const Line& line : fLines) {
			painter->setPen(pixel_pen(line.color));
			painter->drawLine(QPointF(line.start.x, line.start.y), QPointF(line.end.x, line.end.y));
		}
		painter->restore();
	}
	fLines.clear();
	fInLineArray = false;
}

void BView::FillRect(BRect rect)
{
	QPainter* painter = kit::painter_of(this);
	if (painter == nullptr || !rect.IsValid())
		return;
	painter->fillRect(QRectF(rect.left, rect.top, rect.Width() + 1, rect.Height() + 1),
		kit::to_qcolor(fHighColor));
}

void BView::StrokeRect(BRect rect)
{
	QPainter* painter = kit::painter_of(this);
	if (painter == nullptr || !rect.IsValid())
		return;
	painter->save();
	painter->setPen(pixel_pen(fHighColor));
	painter->setBrush(Qt::NoBrush);
	painter->drawRect(QRectF(rect.left, rect.top, rect.Width(), rect.Height()));
	painter->restore();
}
