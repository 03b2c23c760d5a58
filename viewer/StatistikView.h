// The bar chart of every statistics window: one bar (myShadowBox) and one
// value label per element, scaled to the view's height with one common scale,
// laid out side by side across its width, or at a pitch of 20 pixels with
// horizontal scrolling when the columns would be narrower than that. Each
// label shows value / divisor of its bar in one of four formats.
//
// Calling order: constructor, SetTextDisp, attachment to a window (inside a
// scroll view; this creates the bars and labels), SetTextRotation where
// wanted, SetWerte. Afterwards only resizing changes the chart.
#pragma once

#include <StringView.h>
#include <View.h>
#include <functional>
#include <string>
#include <vector>

#include "ChartLabels.h"
#include "ShadowBox.h"

// The horizontal arrangement and the scroll bar settings for one size of the
// chart; plain arithmetic, truncating toward zero.
struct ChartLayout {
	int32 labelHeight;
	int32 barAreaHeight; // y of every bar's bottom edge
	int32 columnWidth;
	int32 firstX; // where column 0 begins
	bool scrolls; // columns at 20 pixels, wider than the view
	// The scroll bar: range 0 to scrollMax, proportion, small and large steps.
	float scrollMax;
	float proportion;
	float smallStep;
	float largeStep;

	static ChartLayout For(BRect bounds, const font_height& font, int32 columns);
	// Column i's bar of the given height, and its label.
	BRect BarFrame(int32 i, int32 height) const;
	BRect LabelFrame(int32 i) const;
};

class StatistikView : public BView {
public:
	// columns and rows of 0 or less count as 1 and leave the chart empty.
	StatistikView(BRect frame, const char* name, int32 columns, int32 rows, uint32 resizingMode);
	~StatistikView() override;

	void SetTextDisp(int32 mode) { textDisp = mode; }
	void AttachedToWindow() override;
	void FrameResized(float width, float height) override;
	void SetTextRotation(float degrees);
	// A timeline: its newest (last) column stays at the right edge, as the
	// view is laid out and resized, while it is scrolled to its end (as it
	// is before any scrolling).
	void SetShowsNewest(bool newest) { showsNewest = newest; }
	// Whether the view is scrolled as far right as it goes.
	bool ScrolledToEnd() const;

	// Each non-null array holds at least Elements() entries. divisors null:
	// every bar divides by 1; a divisor of 0 counts as 1. captions null: the
	// captions stay.
	void SetWerte(const uint32* values, const uint32* divisors, const char* const* captions);
	// Sets element x + y * rows. An index of Elements() or more prints
	// "ERROR! index ..."; a negative one changes nothing.
	void SetWert(uint32 value, uint32 divisor, const char* caption, int32 x, int32 y);
	void SetDivisor();
	// Writes the label text for value in the current mode into text, which
	// holds kDispStringSize bytes. A mode outside 0 to 3 gives the empty text.
	void SetDispString(uint32 value, char* text) const;
	static constexpr size_t kDispStringSize = kLabelSize;
	// Lays the chart out for its present size; creates the bars and labels
	// when create is non-zero, else moves the existing ones.
	void Initialise(int32 create);

	// What the tooltip says while the pointer rests on column i's bar or
	// label; without it (or for an empty text) the chart shows none.
	void SetColumnToolTips(std::function<std::string(int32 column)> tip);
	bool GetToolTipAt(BPoint point, std::string* text) override;
	// The column under point (the view's own coordinates); -1 for none.
	int32 ColumnAt(BPoint point) const;

	// Read access for the windows, the report tool and the tests.
	int32 Columns() const { return columns; }
	int32 Rows() const { return rows; }
	int32 Elements() const { return elements; }
	int32 BarAreaHeight() const { return barAreaHeight; }
	float Scale() const { return scale; }
	int32 TextDisp() const { return textDisp; }
	// Null before the view is attached, or for an index out of range.
	myShadowBox* Bar(int32 i) const;
	BStringView* Label(int32 i) const;
	// value / divisor of a bar, as the chart shows it.
	static int32 Quotient(const myShadowBox& bar);
	// The label text of value in mode; empty outside 0 to 3.
	static void FormatValue(int32 mode, uint32 value, char* text);
	// The scale of the largest quotient for a bar area: value units per pixel.
	static float ScaleFor(uint32 largest, int32 barAreaHeight);

private:
	// False until the view is attached, and for a chart without elements.
	bool HasBars() const;
	int32 BarHeight(const myShadowBox& bar) const;
	// Sets bar i's height from its quotient and its label's text.
	void UpdateElement(int32 i);

	std::vector<myShadowBox*> bars;
	int32 columns;
	int32 rows;
	int32 elements;
	bool showsNewest = false;
	int32 barAreaHeight = 0;
	// The columns' place across the view, as laid out last.
	int32 firstX = 0;
	int32 columnWidth = 0;
	std::function<std::string(int32)> columnToolTip;
	float scale = 1.0f;
	int32 textDisp = DISP_NUMBER;
	std::vector<BStringView*> labels;
};
