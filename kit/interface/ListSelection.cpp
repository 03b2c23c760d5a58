/*
 * Turns presses, drags, releases and keys on rows into changes of the items' selected flags, which
 * stay in the items and are reached through the list. Three row numbers steer it: the current row,
 * the anchor a range grows from and the row pressed. In a multiple list a range records the rows
 * it flipped, so that the next range from the same anchor can undo them first. A press must come
 * before its drags and its release.
 */
#include "ListSelection.h"

#include <algorithm>

#include "ListView.h"

namespace kit {

bool ListSelection::Multiple() const
{
	return fList->ListType() == B_MULTIPLE_SELECTION_LIST;
}

bool ListSelection::IsSelected(int32 row) const
{
	return fList->IsItemSelected(row);
}

void ListSelection::Mark(int32 row, bool selected)
{
	fList->MarkSelected(row, selected);
}

void ListSelection::ClearAll()
{
	fChanged.clear();
	const int32 count = fList->CountItems();
	for (int32 row = 0; row < count; row++)
		Mark(row, false);
}

// The ends may come in either order and are cut to the rows there are. Rows already in the wanted
// state are not recorded: with 2 and 4 selected, selecting 1 to 4 records 1 and 3, so DropRange
// leaves 2 and 4 selected.
void ListSelection::ApplyRange(int32 from, int32 to, bool selected)
{
	const int32 last = std::min(std::max(from, to), fList->CountItems() - 1);
	for (int32 row = std::max(0, std::min(from, to)); row <= last; row++) {
		if (IsSelected(row) != selected) {
			Mark(row, selected);
			fChanged.push_back(row);
		}
	}
}

void ListSelection::DropRange()
{
	for (int32 row : fChanged)
		Mark(row, !IsSelected(row));
	fChanged.clear();
}

// Recorded rows may name other items after a change, so the record goes. Emptying the list leaves
// all three rows negative, and DragTo then does nothing until a new press.
void ListSelection::Settle()
{
	fChanged.clear();
	const int32 count = fList->CountItems();
	if (fCurrent >= count)
		fCurrent = count - 1;
	if (fAnchor >= count)
		fAnchor = count - 1;
	if (fPressed >= count)
		fPressed = -1;
}

void ListSelection::SelectOnly(int32 row, bool control)
{
	if (control && IsSelected(row)) {
		Mark(row, false);
		return;
	}
	ClearAll();
	Mark(row, true);
}

void ListSelection::FocusTaken()
{
	if (fCurrent < 0 && fList->CountItems() > 0)
		fCurrent = 0;
}

void ListSelection::Press(int32 row, bool shift, bool control)
{
	fPressed = row;
	fDragged = false;
	fPressShift = shift;
	fPressControl = control;
	if (row < 0) {
		// Below the rows: a plain click clears, one with a modifier keeps.
		if (!Multiple() || (!shift && !control))
			ClearAll();
		return;
	}
	if (!Multiple()) {
		SelectOnly(row, control);
		fCurrent = fAnchor = row;
		return;
	}
	if (shift) {
		// Reads the current row before it moves: without an anchor the range starts where the user
		// was.
		if (fAnchor < 0)
			fAnchor = fCurrent >= 0 ? fCurrent : row;
		fCurrent = row;
		DropRange();
		ApplyRange(fAnchor, row, true);
		return;
	}
	fCurrent = fAnchor = row;
	if (control) {
		fChanged.clear();
		// The pressed row decides for the whole drag: begun on an unselected row it selects, on a
		// selected one it clears.
		fControlSelects = !IsSelected(row);
		ApplyRange(row, row, fControlSelects);
		return;
	}
	// A plain press on a selected row decides on release, so that it could
	// start a drag of the whole selection.
	if (!IsSelected(row)) {
		ClearAll();
		ApplyRange(row, row, true);
	}
}

void ListSelection::DragTo(int32 row)
{
	if (fPressed < 0 || row < 0 || row == fCurrent)
		return;
	fDragged = true;
	fCurrent = row;
	if (!Multiple()) {
		SelectOnly(row, false);
		return;
	}
	// A shrinking drag gives rows back. Pressed on 3, dragged to 6 and back to 4, DropRange
	// restores 3 to 6 before 3 to 4 are marked again.
	if (fPressControl) {
		DropRange();
		ApplyRange(fAnchor, row, fControlSelects);
	} else if (fPressShift) {
		DropRange();
		ApplyRange(fAnchor, row, true);
	} else {
		ClearAll();
		ApplyRange(fAnchor, row, true);
	}
}

void ListSelection::Release(int32 row, bool shift, bool control)
{
	const bool clickedSelected = row >= 0 && row == fPressed && IsSelected(row);
	if (Multiple() && clickedSelected && !fDragged && !shift && !control) {
		ClearAll();
		ApplyRange(row, row, true);
	}
	fPressed = -1;
}

void ListSelection::MoveTo(int32 row, bool shift, bool control)
{
	if (row < 0 || row >= fList->CountItems())
		return;
	const int32 from = fCurrent;
	fCurrent = row;
	if (!Multiple()) {
		SelectOnly(row, control);
		fAnchor = row;
		return;
	}
	// Tested before Shift, so Ctrl+Shift moves without selecting too.
	if (control) {
		// Ctrl moves the current row alone.
		fAnchor = row;
		return;
	}
	if (shift) {
		if (fAnchor < 0)
			fAnchor = from >= 0 ? from : row;
		DropRange();
		ApplyRange(fAnchor, row, true);
		return;
	}
	fAnchor = row;
	ClearAll();
	ApplyRange(row, row, true);
}

void ListSelection::Space(bool control)
{
	if (fCurrent < 0)
		return;
	if (!Multiple()) {
		SelectOnly(fCurrent, control);
		return;
	}
	fChanged.clear();
	ApplyRange(fCurrent, fCurrent, control ? !IsSelected(fCurrent) : true);
}

void ListSelection::SelectAll()
{
	if (!Multiple())
		return;
	fChanged.clear();
	const int32 count = fList->CountItems();
	for (int32 row = 0; row < count; row++)
		Mark(row, true);
}

} // namespace kit
