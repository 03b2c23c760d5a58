/*
 * Draws a BListView's items as rows of one height in a scroll area and turns mouse and key input
 * into selection changes. LayOut works out the row size and the scroll ranges; ItemsChanged only
 * marks them as due, and readers such as RowAt, RowRect and paintEvent call EnsureLaidOut first.
 * As the rows are equally high, a row is found by division, and only rows in the exposed area are
 * painted. The mouse and key handlers find a row, hand it to fSelection and repaint the viewport.
 */
#include "ListWidget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTimer>
#include <algorithm>
#include <climits>
#include <cmath>

#include "ListView.h"
#include "ViewHost.h"

namespace kit {

namespace {

bool shift_held(const QInputEvent* event)
{
	return event->modifiers() & Qt::ShiftModifier;
}

bool control_held(const QInputEvent* event)
{
	return event->modifiers() & Qt::ControlModifier;
}

// A mark is as high as three quarters of the font's ascent: about a capital
// letter's height, standing on the baseline.
qreal mark_side(const QFontMetricsF& metrics)
{
	// In whole pixels: an ascent of 15 gives 11.25, so 11.
	return std::round(metrics.ascent() * 0.75);
}

} // namespace

ListWidget::ListWidget(BListView* list, QWidget* parent)
	: QAbstractScrollArea(parent),
	  fList(list),
	  fSelection(list)
{
	// The bars are never shown, but their values are the scroll position and their ranges its
	// limits, which the code below reads and sets.
	setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
	setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
	setFocusPolicy(Qt::StrongFocus);
	viewport()->setBackgroundRole(QPalette::Base);
	viewport()->setAutoFillBackground(true);
}

// As an item view fills in the option for its rows' delegate.
QStyleOptionViewItem ListWidget::TextOption(const char* text) const
{
	QStyleOptionViewItem option;
	option.initFrom(this);
	// initFrom() takes these states from the whole widget; left in, they would mark every row as
	// hovered or focused. RowOption sets the focus again for the current row alone.
	option.state &= ~QStyle::State_MouseOver;
	// Without State_Active, PaintRow takes its text colours from the inactive group.
	if (!hasFocus())
		option.state &= ~QStyle::State_Active;
	option.state &= ~QStyle::State_HasFocus;
	option.font = font();
	option.fontMetrics = QFontMetrics(option.font);
	const int icon = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
	option.decorationSize = QSize(icon, icon);
	option.decorationPosition = QStyleOptionViewItem::Left;
	option.decorationAlignment = Qt::AlignCenter;
	option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
	option.textElideMode = Qt::ElideRight;
	option.showDecorationSelected
		= style()->styleHint(QStyle::SH_ItemView_ShowDecorationSelected, nullptr, this);
	option.locale = locale();
	option.locale.setNumberOptions(QLocale::OmitGroupSeparator);
	option.widget = this;
	option.features = QStyleOptionViewItem::HasDisplay;
	option.text = QString::fromUtf8(text != nullptr ? text : "");
	return option;
}

void ListWidget::EnsureLaidOut() const
{
	// The cast lets const readers such as RowAt carry out a layout that is due.
	if (fLayoutDue)
		const_cast<ListWidget*>(this)->LayOut();
}

void ListWidget::LayOut()
{
	// Cleared first, so that a call of EnsureLaidOut from within, say by onLaidOut, does not start
	// the layout again.
	fLayoutDue = false;
	const int32 count = fList->CountItems();
	// The last line stands for all: the running entry's, which is likely
	// the longest; measuring each would cost what painting only the rows
	// in sight saves.
	const BListItem* last = fList->ItemAt(count - 1);
	// In an empty list ItemAt(-1) is null: the sample has no text and the row width becomes 0, but
	// the height still comes from the style.
	const QStyleOptionViewItem sample = TextOption(last != nullptr ? last->DisplayText() : nullptr);
	const QSize size = style()->sizeFromContents(QStyle::CT_ItemViewItem, &sample, QSize(), this);
	// At least 1, because RowAt, RowNear and paintEvent divide by it.
	fRowHeight = std::max(1, size.height());
	const bool marked
		= last != nullptr && (fList->HasMarkColumn() || last->Mark() != B_NO_ITEM_MARK);
	fRowWidth = last != nullptr ? size.width() + (marked ? MarkWidth() : 0) : 0;

	const QSize view = viewport()->size();
	// In 64 bits, as 200 million rows of 20 pixels exceed an int; the range is then cut at
	// INT_MAX. In the plain case, 100 rows of 20 pixels in a view 300 high scroll from 0 to 1700.
	const long long height = static_cast<long long>(count) * fRowHeight;
	QScrollBar* vertical = verticalScrollBar();
	vertical->setSingleStep(fRowHeight);
	vertical->setPageStep(view.height());
	vertical->setRange(0,
		static_cast<int>(std::clamp(height - view.height(), 0LL, static_cast<long long>(INT_MAX))));
	// Sideways a step is a line's height, not the whole line's length.
	QScrollBar* horizontal = horizontalScrollBar();
	horizontal->setSingleStep(fRowHeight);
	horizontal->setPageStep(view.width());
	horizontal->setRange(0, std::max(0, fRowWidth - view.width()));
	viewport()->update();
	if (onLaidOut)
		onLaidOut();
}

void ListWidget::ItemsChanged()
{
	fSelection.Settle();
	fLayoutDue = true;
	viewport()->update();
	// One posted layout serves a whole burst: 1000 items added in a loop set the flag each time
	// but start one timer. If a reader has laid out in the meantime, the timer finds nothing due.
	if (fLayoutPosted)
		return;
	fLayoutPosted = true;
	// With this as the context object, the call is dropped if the widget is destroyed first.
	QTimer::singleShot(0, this, [this] {
		fLayoutPosted = false;
		EnsureLaidOut();
	});
}

void ListWidget::SelectionChanged()
{
	fSelection.Settle();
	viewport()->update();
}

int ListWidget::RowHeight() const
{
	EnsureLaidOut();
	return fRowHeight;
}

QRect ListWidget::RowRect(int32 row) const
{
	EnsureLaidOut();
	// In viewport coordinates: row 10 of height 20 at scroll position 150 has its top at 50. The
	// row is at least as wide as the viewport, so its selection reaches the right edge.
	return QRect(-horizontalScrollBar()->value(), row * fRowHeight - verticalScrollBar()->value(),
		std::max(fRowWidth, viewport()->width()), fRowHeight);
}

int32 ListWidget::RowAt(QPoint point) const
{
	EnsureLaidOut();
	const long long y = static_cast<long long>(point.y()) + verticalScrollBar()->value();
	// Tested before the division, which rounds towards zero and would turn -5 into row 0.
	if (y < 0)
		return -1;
	// At scroll position 150 and height 20, a point at y 35 is 185 down the list, in row 9.
	const long long row = y / fRowHeight;
	return row < fList->CountItems() ? static_cast<int32>(row) : -1;
}

QString ListWidget::ToolTipAt(QPoint point, QRect* rowRect) const
{
	const int32 row = RowAt(point);
	const BListItem* item = row >= 0 ? fList->ItemAt(row) : nullptr;
	// Without a tooltip rowRect stays unwritten, so it means something only when the result is not
	// empty.
	if (item == nullptr || item->ToolTip() == nullptr)
		return QString();
	*rowRect = RowRect(row) & viewport()->rect();
	return QString::fromUtf8(item->ToolTip());
}

// Unlike RowAt this gives a row for any point while the list has items: above or below the
// viewport it is the row at that edge, and under the last row it is the last one.
int32 ListWidget::RowNear(QPoint point) const
{
	const int32 count = fList->CountItems();
	if (count == 0)
		return -1;
	const long long y = static_cast<long long>(std::clamp(point.y(), 0, viewport()->height() - 1))
		+ verticalScrollBar()->value();
	return static_cast<int32>(std::min<long long>(y / fRowHeight, count - 1));
}

void ListWidget::paintEvent(QPaintEvent* event)
{
	EnsureLaidOut();
	QPainter painter(viewport());
	const QRect area = event->rect();
	const int32 count = fList->CountItems();
	const int scroll = verticalScrollBar()->value();
	// With rows 20 high, scroll position 150 and an exposed area from 0 to 99, rows 7 to 12 are
	// painted. In an empty list last is -1 and the loop does not run.
	const int32 first = std::max(0, (area.top() + scroll) / fRowHeight);
	const int32 last = std::min(count - 1, (area.bottom() + scroll) / fRowHeight);
	for (int32 row = first; row <= last; row++)
		PaintRow(painter, row);
}

QStyleOptionViewItem ListWidget::RowOption(int32 row) const
{
	const BListItem* item = fList->ItemAt(row);
	QStyleOptionViewItem option = TextOption(item != nullptr ? item->DisplayText() : nullptr);
	option.rect = RowRect(row);
	if (item != nullptr && item->IsSelected())
		option.state |= QStyle::State_Selected;
	if (option.state & QStyle::State_Enabled)
		option.palette.setCurrentColorGroup(QPalette::Normal);
	if (hasFocus() && row == fSelection.Current())
		option.state |= QStyle::State_HasFocus;
	return option;
}

// The style draws the row without its text: laying a line out for an item
// view (shaping, line breaking, eliding) cost twenty times what drawing the
// text itself does. The text goes where the style puts a single line: its
// frame margin in from the left, centred vertically, elided on the right.
void ListWidget::PaintRow(QPainter& painter, int32 row) const
{
	QStyleOptionViewItem option = RowOption(row);
	const bool focus = option.state & QStyle::State_HasFocus;
	QString text;
	// The swap keeps the text for drawing below and leaves the option's own text empty.
	text.swap(option.text);
	option.features &= ~QStyleOptionViewItem::HasDisplay;
	// Held back from the style here and set again below for the focus frame.
	option.state &= ~QStyle::State_HasFocus;
	style()->drawControl(QStyle::CE_ItemViewItem, &option, &painter, this);

	const bool selected = option.state & QStyle::State_Selected;
	const QPalette::ColorGroup enabled
		= option.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
	const BListItem* item = fList->ItemAt(row);
	const item_mark mark = item != nullptr ? item->Mark() : B_NO_ITEM_MARK;
	if (!text.isEmpty() || mark != B_NO_ITEM_MARK) {
		const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
		QRect area = option.rect.adjusted(margin, 0, -margin, 0);
		const QFontMetricsF metrics(option.font);
		// A disabled list stays in the disabled group whether or not it is active.
		const QPalette::ColorGroup group
			= enabled == QPalette::Normal && !(option.state & QStyle::State_Active)
			? QPalette::Inactive
			: enabled;
		const QColor color = item != nullptr && item->HasTextColor() && !selected
			? to_qcolor(item->TextColor())
			: option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text);
		const int lineHeight = qRound(metrics.ascent() + metrics.descent());
		const qreal top = area.top() + (area.height() - lineHeight) / 2;
		// PaintMark changes the pen, the brush and the render hint, and the same painter goes on
		// to the next row.
		painter.save();
		// With the mark column reserved the text moves right even in a row without a mark, for
		// which PaintMark draws nothing.
		if (mark != B_NO_ITEM_MARK || fList->HasMarkColumn()) {
			const qreal side = mark_side(metrics);
			const QRectF box(area.left(), top + metrics.ascent() - side, side, side);
			PaintMark(painter, mark, box, color);
			area.setLeft(area.left() + MarkWidth());
		}
		// Eliding is left to texts that need it. The row is as wide as the last item's line or the
		// viewport, so a longer line ends in an ellipsis.
		if (metrics.horizontalAdvance(text) > area.width())
			text = option.fontMetrics.elidedText(text, Qt::ElideRight, area.width());
		painter.setFont(option.font);
		painter.setPen(color);
		painter.drawText(QPointF(area.left(), top + metrics.ascent()), text);
		painter.restore();
	}
	// The focus frame goes over the text, as the style draws it.
	if (focus) {
		option.state |= QStyle::State_HasFocus;
		QStyleOptionFocusRect frame;
		// The two options are of different classes, so only the common base is copied: state,
		// palette, direction and the like.
		frame.QStyleOption::operator=(option);
		frame.rect = style()->subElementRect(QStyle::SE_ItemViewItemFocusRect, &option, this);
		// Some styles draw the frame only when State_KeyboardFocusChange is set.
		frame.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
		frame.backgroundColor
			= option.palette.color(enabled, selected ? QPalette::Highlight : QPalette::Window);
		style()->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, &painter, this);
	}
}

// The mark and the gap after it: an ascent of 15 gives 11 + 8 = 19. LayOut widens the row by this
// and PaintRow moves the text by it, so both must go on using the same value.
int ListWidget::MarkWidth() const
{
	const QFontMetricsF metrics(font());
	return static_cast<int>(mark_side(metrics)) + qRound(metrics.ascent() / 2);
}

// Shapes, not glyphs: they look the same in every font.
void ListWidget::PaintMark(QPainter& painter, item_mark mark, const QRectF& box,
	const QColor& color)
{
	if (mark == B_NO_ITEM_MARK)
		return;
	painter.setRenderHint(QPainter::Antialiasing);
	if (mark == B_DOT_ITEM_MARK) {
		painter.setPen(Qt::NoPen);
		painter.setBrush(color);
		painter.drawEllipse(box.adjusted(1, 1, -1, -1));
	} else {
		// A box 12 wide gives an inset of 2 and a pen of 2.4, whose round ends reach 1.2 further
		// and so stay within the box.
		const qreal inset = box.width() / 6;
		const QRectF cross = box.adjusted(inset, inset, -inset, -inset);
		painter.setPen(
			QPen(color, std::max<qreal>(1.5, box.width() / 5), Qt::SolidLine, Qt::RoundCap));
		painter.drawLine(cross.topLeft(), cross.bottomRight());
		painter.drawLine(cross.topRight(), cross.bottomLeft());
	}
}

void ListWidget::resizeEvent(QResizeEvent* event)
{
	QAbstractScrollArea::resizeEvent(event);
	// The page steps and scroll ranges depend on the viewport's size.
	LayOut();
}

void ListWidget::changeEvent(QEvent* event)
{
	QAbstractScrollArea::changeEvent(event);
	if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
		LayOut();
}

void ListWidget::scrollContentsBy(int dx, int dy)
{
	// Moves what is already painted, so that paintEvent is asked only for the strip that comes
	// into view.
	viewport()->scroll(dx, dy);
}

void ListWidget::mousePressEvent(QMouseEvent* event)
{
	if (event->button() != Qt::LeftButton) {
		// Ignored, the event goes on to the parent widget.
		event->ignore();
		return;
	}
	fSelection.Press(RowAt(event->position().toPoint()), shift_held(event), control_held(event));
	viewport()->update();
}

// The second press of a double click on the row pressed first is no new click.
void ListWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
	if (RowAt(event->position().toPoint()) == fSelection.Current()) {
		event->accept();
		return;
	}
	mousePressEvent(event);
}

void ListWidget::mouseMoveEvent(QMouseEvent* event)
{
	// A move event names no button of its own, so the buttons held down are tested.
	if (!(event->buttons() & Qt::LeftButton))
		return;
	// RowNear rather than RowAt, so that a drag that leaves the rows still has a target.
	fSelection.DragTo(RowNear(event->position().toPoint()));
	viewport()->update();
}

void ListWidget::mouseReleaseEvent(QMouseEvent* event)
{
	if (event->button() != Qt::LeftButton) {
		event->ignore();
		return;
	}
	fSelection.Release(RowAt(event->position().toPoint()), shift_held(event), control_held(event));
	viewport()->update();
}

// Gives the row a key leads to, or -1 for an empty list and for keys that do not move.
int32 ListWidget::KeyTarget(int key) const
{
	const int32 count = fList->CountItems();
	const int32 current = fSelection.Current();
	if (count == 0)
		return -1;
	// A page keeps the current row in sight.
	const int32 page = std::max(1, viewport()->height() / RowHeight() - 1);
	switch (key) {
		case Qt::Key_Up:
			return current < 0 ? 0 : std::max(0, current - 1);
		case Qt::Key_Down:
			return current < 0 ? 0 : std::min(count - 1, current + 1);
		case Qt::Key_PageUp:
			return std::max(0, current - page);
		case Qt::Key_PageDown:
			// In a viewport 100 high with rows of 20, a page is 4 rows: row 3 leads to 7. With no
			// current row (-1) it counts from row 0.
			return std::min(count - 1, std::max(0, current) + page);
		case Qt::Key_Home:
			return 0;
		case Qt::Key_End:
			return count - 1;
		default:
			return -1;
	}
}

void ListWidget::keyPressEvent(QKeyEvent* event)
{
	const bool control = control_held(event);
	if (event->matches(QKeySequence::SelectAll)) {
		fSelection.SelectAll();
		viewport()->update();
		return;
	}
	if (event->key() == Qt::Key_Space) {
		fSelection.Space(control);
		viewport()->update();
		return;
	}
	const int32 target = KeyTarget(event->key());
	// Up in row 0 gives 0 again, for example, and counts as no move.
	if (target < 0 || target == fSelection.Current()) {
		// Left, Right and what moves nowhere go to the window.
		event->ignore();
		return;
	}
	fSelection.MoveTo(target, shift_held(event), control);
	ScrollToRow(target);
	viewport()->update();
}

void ListWidget::ScrollToRow(int32 row)
{
	// Comes before the scroll bar is used, as a layout that is due changes its range.
	const QRect rect = RowRect(row);
	QScrollBar* vertical = verticalScrollBar();
	// Scrolls no further than needed. In a viewport 100 high, a row from 100 to 119 moves the
	// position by 119 + 1 - 100 = 20; the 1 is there because bottom() is the last pixel inside.
	if (rect.top() < 0)
		vertical->setValue(vertical->value() + rect.top());
	else if (rect.bottom() >= viewport()->height())
		vertical->setValue(vertical->value() + rect.bottom() + 1 - viewport()->height());
}

void ListWidget::focusInEvent(QFocusEvent* event)
{
	QAbstractScrollArea::focusInEvent(event);
	fSelection.FocusTaken();
	viewport()->update();
}

void ListWidget::focusOutEvent(QFocusEvent* event)
{
	QAbstractScrollArea::focusOutEvent(event);
	// The focus frame and the active text colours depend on hasFocus() at painting time.
	viewport()->update();
}

} // namespace kit
