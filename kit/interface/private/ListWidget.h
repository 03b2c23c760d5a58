// The widget that shows a BListView's items: one row per item, all rows of
// the height of the last one, painted only where they are in sight, straight
// from the items, so that a list of a million lines costs no more to lay out
// and draw than one of a dozen. Its own scroll bars are never shown; they hold
// the scroll position and the extent that the list's BScrollBars take on.
// Kit-internal.
#pragma once

#include <QAbstractScrollArea>
#include <functional>

#include "ListSelection.h"
#include "ListView.h"

class QPainter;
class QStyleOptionViewItem;

namespace kit {

class ListWidget : public QAbstractScrollArea {
public:
	ListWidget(BListView* list, QWidget* parent);

	int RowHeight() const;
	// Row's place in the viewport's coordinates: as wide as the viewport, or
	// as the last row's text where that is wider.
	QRect RowRect(int32 row) const;
	// The row at a point in the viewport's coordinates, or -1.
	int32 RowAt(QPoint point) const;
	int32 CurrentRow() const { return fSelection.Current(); }
	// Lays the rows out now if the items changed since the last time.
	void EnsureLaidOut() const;

	// Items were added or removed: laid out anew once the host's loop turns,
	// however many came.
	void ItemsChanged();
	// The program changed the selection.
	void SelectionChanged();

	// The row as the style's item views draw it: its text, place and state.
	QStyleOptionViewItem RowOption(int32 row) const;
	// Paints the row as the style draws RowOption(row), in the item's text
	// colour, after its mark.
	void PaintRow(QPainter& painter, int32 row) const;
	// The room a mark takes before a row's text: a square of the font's
	// ascent and half as much space after it.
	int MarkWidth() const;

	// The tooltip of the row at a point in the viewport's coordinates, and
	// the row's place there; empty when the row's item has none.
	QString ToolTipAt(QPoint point, QRect* rowRect) const;

	// Runs after each layout of the rows.
	std::function<void()> onLaidOut;

protected:
	void paintEvent(QPaintEvent* event) override;
	void resizeEvent(QResizeEvent* event) override;
	void changeEvent(QEvent* event) override;
	void scrollContentsBy(int dx, int dy) override;
	void mousePressEvent(QMouseEvent* event) override;
	void mouseDoubleClickEvent(QMouseEvent* event) override;
	void mouseMoveEvent(QMouseEvent* event) override;
	void mouseReleaseEvent(QMouseEvent* event) override;
	void keyPressEvent(QKeyEvent* event) override;
	void focusInEvent(QFocusEvent* event) override;
	void focusOutEvent(QFocusEvent* event) override;

private:
	// Measures the last row and sets the bars' ranges and steps.
	void LayOut();
	QStyleOptionViewItem TextOption(const char* text) const;
	// Draws mark in the square box, in color.
	static void PaintMark(QPainter& painter, item_mark mark, const QRectF& box,
		const QColor& color);
	// The row the keys move the current row to, or -1 for a key that moves none.
	int32 KeyTarget(int key) const;
	void ScrollToRow(int32 row);
	// The row under a point, held within the rows (a drag past their ends).
	int32 RowNear(QPoint point) const;

	BListView* fList;
	ListSelection fSelection;
	int fRowHeight = 1;
	int fRowWidth = 0;
	bool fLayoutDue = true;
	bool fLayoutPosted = false;
};

} // namespace kit
