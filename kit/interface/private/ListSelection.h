// What clicks and keys do to a list's selection, as the desktop's item views
// do it. A click, a Ctrl-click or a key move sets the anchor; Shift extends
// from the anchor to the row, and the range it spans stays provisional, so
// that the next Shift-click or Shift-move replaces it instead of adding to it.
// The items hold the selection as it shows; the provisional range remembers
// the rows it changed. Kit-internal.
#pragma once

#include <vector>

#include "SupportDefs.h"

class BListView;

namespace kit {

class ListSelection {
public:
	explicit ListSelection(BListView* list) : fList(list) {}

	// The row that has the keyboard's attention, or -1.
	int32 Current() const { return fCurrent; }
	// The list takes the focus: without a current row, the first one is.
	void FocusTaken();

	// A press of the main button on row (-1: below the rows), a move with it
	// held, and its release.
	void Press(int32 row, bool shift, bool control);
	void DragTo(int32 row);
	void Release(int32 row, bool shift, bool control);

	// Up, Down, Page Up and Down, Home, End: the current row becomes row.
	void MoveTo(int32 row, bool shift, bool control);
	// Space: selects the current row; with Ctrl toggles it.
	void Space(bool control);
	void SelectAll();

	// The program selected, or the items changed: nothing stays provisional.
	void Settle();

private:
	bool Multiple() const;
	bool IsSelected(int32 row) const;
	void Mark(int32 row, bool selected);
	void ClearAll();
	// Sets rows from..to (either order) to selected, provisionally.
	void ApplyRange(int32 from, int32 to, bool selected);
	// Undoes the provisional range.
	void DropRange();
	// A single list's click or key: selects row alone, or with control
	// takes a selected row's selection away.
	void SelectOnly(int32 row, bool control);

	BListView* fList;
	int32 fCurrent = -1;
	int32 fAnchor = -1;
	int32 fPressed = -1;
	bool fDragged = false;
	// What a Ctrl-press did to its row, and a Ctrl-drag does to the rest.
	bool fControlSelects = true;
	bool fPressControl = false;
	bool fPressShift = false;
	std::vector<int32> fChanged;
};

} // namespace kit
