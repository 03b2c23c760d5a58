// The drawing calls of BView: they act on the painter of the window's paint
// while the view's Draw() runs, and do nothing (but move the pen) elsewhere.
#include <QPainter>
#include <QString>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "FontAccess.h"
#include "View.h"
#include "ViewHost.h"

namespace {

struct Line {
	BPoint start;
	BPoint end;
	rgb_color color;
};

// The line arrays begun and not yet ended, by view: one at a time in
// practice, so a view carries none of its own. An entry whose view is null
// is free, and keeps its storage for the next array.
struct OpenArray {
	const BView* view;
	std::vector<Line> lines;
};
std::vector<OpenArray> sOpenArrays;

OpenArray& free_array()
{
	for (OpenArray& array : sOpenArrays) {
		if (array.view == nullptr)
			return array;
	}
	return sOpenArrays.emplace_back(OpenArray{nullptr, {}});
}

OpenArray* open_array(const BView* view)
{
	for (OpenArray& array : sOpenArrays) {
		if (array.view == view)
			return &array;
	}
	return nullptr;
}

// A one-pixel pen: a line covers the pixels its end points name, both
// included.
QPen pixel_pen(rgb_color color)
{
	QPen pen(kit::to_qcolor(color), 0);
	pen.setCapStyle(Qt::SquareCap);
	return pen;
}

// Whether the painter draws on whole pixels: shifted by whole pixels only,
// without antialiasing.
bool whole_pixels(const QPainter& painter)
{
	const QTransform& transform = painter.deviceTransform();
	return transform.type() <= QTransform::TxTranslate
		&& transform.dx() == std::floor(transform.dx())
		&& transform.dy() == std::floor(transform.dy())
		&& !painter.testRenderHint(QPainter::Antialiasing);
}

bool is_whole(float value)
{
	return value == std::floor(value);
}

bool is_whole_axis_line(const Line& line)
{
	return (line.start.x == line.end.x || line.start.y == line.end.y) && is_whole(line.start.x)
		&& is_whole(line.start.y) && is_whole(line.end.x) && is_whole(line.end.y);
}

} // namespace

void kit::forget_line_array(const BView* view)
{
	if (OpenArray* array = open_array(view)) {
		array->view = nullptr;
		array->lines.clear();
	}
}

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
	OpenArray* array = open_array(this);
	if (array == nullptr) {
		array = &free_array();
		array->view = this;
	}
	array->lines.clear();
	if (count > 0)
		array->lines.reserve(static_cast<size_t>(count));
}

void BView::AddLine(BPoint start, BPoint end, rgb_color color)
{
	if (OpenArray* array = open_array(this)) {
		array->lines.push_back(Line{start, end, color});
		return;
	}
	BeginLineArray(1);
	open_array(this)->lines.push_back(Line{start, end, color});
	EndLineArray();
}

void BView::EndLineArray()
{
	OpenArray* array = open_array(this);
	if (array == nullptr)
		return;
	if (QPainter* painter = kit::painter_of(this)) {
		const bool whole = whole_pixels(*painter);
		bool saved = false;
		for (const Line& line : array->lines) {
			// The pixels of a level or upright line between whole pixels are
			// a rectangle: filled at once instead of stroked.
			if (whole && is_whole_axis_line(line)) {
				const float left = std::min(line.start.x, line.end.x);
				const float top = std::min(line.start.y, line.end.y);
				painter->fillRect(QRectF(left, top, std::fabs(line.end.x - line.start.x) + 1,
									  std::fabs(line.end.y - line.start.y) + 1),
					kit::to_qcolor(line.color));
				continue;
			}
			if (!saved) {
				painter->save();
				saved = true;
			}
			painter->setPen(pixel_pen(line.color));
			painter->drawLine(QPointF(line.start.x, line.start.y), QPointF(line.end.x, line.end.y));
		}
		if (saved)
			painter->restore();
	}
	kit::forget_line_array(this);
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
