/*
 * Finds the view that carries a window's content by walking its view tree and copies what that
 * view shows into a WindowReading. ReadWindow looks for a chart first and for a list when there is
 * no chart, so a reading gets columns or lines, not both. A window with neither keeps its title
 * and empty vectors.
 */
#include "WindowReader.h"

#include <ListView.h>
#include <Window.h>

#include "TimeText.h"
#include "StatistikView.h"

namespace {

// The first view of type T in the tree under view, depth-first.
template<typename T> T* find_in(BView* view)
{
	// The view itself is tested before its children, so a match hides those below it.
	if (T* found = dynamic_cast<T*>(view))
		return found;
	for (int32 i = 0; i < view->CountChildren(); i++) {
		if (T* found = find_in<T>(view->ChildAt(i)))
			return found;
	}
	return nullptr;
}

template<typename T> T* find_in(BWindow* window)
{
	for (int32 i = 0; i < window->CountChildren(); i++) {
		if (T* found = find_in<T>(window->ChildAt(i)))
			return found;
	}
	return nullptr;
}

void read_chart(const StatistikView& chart, WindowReading* reading)
{
	reading->displayMode = chart.TextDisp();
	for (int32 i = 0; i < chart.Elements(); i++) {
		const myShadowBox* bar = chart.Bar(i);
		const BStringView* label = chart.Label(i);
		// Bars and labels are read in pairs: the first gap ends the reading, and the columns
		// before it stay.
		if (bar == nullptr || label == nullptr)
			break;
		ColumnReading column;
		column.caption = bar->Text() != nullptr ? bar->Text() : "";
		column.value = bar->value;
		column.divisor = bar->divisor;
		column.quantity = StatistikView::Quotient(*bar);
		column.label = label->Text() != nullptr ? label->Text() : "";
		if (reading->role == WindowRole::Timeline)
			column.date = IsoDateOfCaption(column.caption);
		reading->columns.push_back(std::move(column));
	}
}

void read_list(const BListView& list, WindowReading* reading)
{
	for (int32 i = 0; i < list.CountItems(); i++) {
		const BListItem* item = list.ItemAt(i);
		reading->lines.push_back(item->DisplayText() != nullptr ? item->DisplayText() : "");
	}
}

} // namespace

WindowReading ReadWindow(BWindow* window, int32 slot, int32 kind, WindowRole role)
{
	WindowReading reading;
	reading.slot = slot;
	reading.kind = kind;
	reading.role = role;
	reading.title = window->Title() != nullptr ? window->Title() : "";
	if (const StatistikView* chart = find_in<StatistikView>(window)) {
		read_chart(*chart, &reading);
	} else if (const BListView* list = find_in<BListView>(window)) {
		read_list(*list, &reading);
	}
	return reading;
}
