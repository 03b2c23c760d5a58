/*
 * Lays out bars with value labels beneath them and keeps all bars on one common scale. Attachment
 * creates the children once; later resizes only move them. New values go into the bars first, then
 * SetDivisor finds the scale from the largest quotient, and only then can UpdateElement turn a
 * quotient into a height and a label. The bars themselves hold the values and divisors, so a
 * resize can work out the heights again without the caller.
 */
#include "StatistikView.h"

#include <ScrollBar.h>
#include <charconv>
#include <cstdio>

#include "Truncate.h"

namespace {

const int32 kScrollPitch = 20;
const rgb_color kBarColor = {240, 0, 0, 255};

} // namespace

// --- ChartLayout -----------------------------------------------------------

ChartLayout ChartLayout::For(BRect bounds, const font_height& font, int32 columns)
{
	ChartLayout layout{};
	layout.labelHeight = TruncateToInt32(static_cast<double>(font.ascent) + font.descent);
	layout.barAreaHeight
		= TruncateToInt32(static_cast<double>(bounds.bottom - bounds.top) - layout.labelHeight);
	// Bounds from 0 to 399 give a width of 399: 10 columns get 39 pixels each and start at (399 -
	// 390) / 2, truncated to 4. 100 columns would get 3 pixels, so they take the pitch of 20
	// instead: the extent is 2000, the scroll range ends at 1601 and the proportion is about 0.2.
	const double width = static_cast<double>(bounds.right) - bounds.left;
	layout.columnWidth = TruncateToInt32(width / columns);
	if (layout.columnWidth > kScrollPitch - 1) {
		// The columns are centred in what the truncation leaves over.
		layout.firstX
			= TruncateToInt32((width - static_cast<double>(layout.columnWidth) * columns) * 0.5);
		return layout;
	}
	layout.columnWidth = kScrollPitch;
	layout.scrolls = true;
	const double extent = static_cast<double>(columns) * kScrollPitch;
	layout.scrollMax = static_cast<float>(extent - width);
	layout.proportion = static_cast<float>(width / extent);
	layout.smallStep = 10;
	layout.largeStep = static_cast<float>(width - 10);
	// Children stand in the chart's own coordinates, which the scroll bar
	// shifts: column 0 begins at 0 whatever the scroll position.
	layout.firstX = 0;
	return layout;
}

BRect ChartLayout::BarFrame(int32 i, int32 height) const
{
	// With firstX 4 and a column width of 39, column 1 begins at 43 and its bar runs from 45 to
	// 81, which leaves two pixels free before the bar. The 64-bit product keeps a large index from
	// overflowing.
	const int64 x = firstX + static_cast<int64>(i) * columnWidth;
	return BRect(static_cast<float>(x + 2), static_cast<float>(int64{barAreaHeight} - height),
		static_cast<float>(x + columnWidth - 1), static_cast<float>(barAreaHeight));
}

BRect ChartLayout::LabelFrame(int32 i) const
{
	BRect frame = BarFrame(i, 0);
	frame.top = static_cast<float>(int64{barAreaHeight} + 2);
	frame.bottom = static_cast<float>(int64{barAreaHeight} + 2 + labelHeight);
	return frame;
}

// --- StatistikView ---------------------------------------------------------

StatistikView::StatistikView(BRect frame, const char* name, int32 columnCount, int32 rowCount,
	uint32 resizingMode)
	: BView(frame, name, resizingMode, B_WILL_DRAW | B_FRAME_EVENTS),
	  columns(columnCount > 0 ? columnCount : 1),
	  rows(rowCount > 0 ? rowCount : 1),
	  elements(columnCount > 0 && rowCount > 0 ? columnCount * rowCount : 0)
{
	bars.assign(static_cast<size_t>(elements), nullptr);
	labels.assign(static_cast<size_t>(elements), nullptr);
}

// The bars and labels are child views: they go with the view.
StatistikView::~StatistikView() = default;

void StatistikView::AttachedToWindow()
{
	Initialise(1);
}

void StatistikView::FrameResized(float, float)
{
	Initialise(0);
}

myShadowBox* StatistikView::Bar(int32 i) const
{
	return i >= 0 && i < elements ? bars[static_cast<size_t>(i)] : nullptr;
}

BStringView* StatistikView::Label(int32 i) const
{
	return i >= 0 && i < elements ? labels[static_cast<size_t>(i)] : nullptr;
}

bool StatistikView::HasBars() const
{
	// Initialise fills all the entries in one pass, so the first one speaks for the rest.
	return elements > 0 && bars.front() != nullptr;
}

int32 StatistikView::Quotient(const myShadowBox& bar)
{
	return ColumnQuotient(bar.value, bar.divisor);
}

float StatistikView::ScaleFor(uint32 largest, int32 barArea)
{
	// Leaves 10 pixels free above the tallest bar: a largest quotient of 580 in an area of 300
	// pixels gives 580 / 290 = 2 units per pixel. A result of 0, below 0 or NaN becomes 1, because
	// BarHeight divides by it.
	const float scale
		= static_cast<float>(static_cast<double>(largest) / (static_cast<int64>(barArea) - 10));
	return scale > 0 ? scale : 1.0f;
}

void StatistikView::FormatValue(int32 mode, uint32 q, char* text)
{
	FormatLabel(mode, q, text);
}

void StatistikView::SetDispString(uint32 value, char* text) const
{
	FormatValue(textDisp, value, text);
}

void StatistikView::SetDivisor()
{
	uint32 largest = 0;
	if (HasBars()) {
		for (const myShadowBox* bar : bars) {
			const uint32 q = static_cast<uint32>(Quotient(*bar));
			if (q > largest)
				largest = q;
		}
	}
	scale = ScaleFor(largest, barAreaHeight);
}

int32 StatistikView::BarHeight(const myShadowBox& bar) const
{
	return TruncateToInt32(Quotient(bar) / static_cast<double>(scale));
}

void StatistikView::Initialise(int32 create)
{
	font_height font;
	GetFontHeight(&font);
	const ChartLayout layout = ChartLayout::For(Bounds(), font, columns);
	barAreaHeight = layout.barAreaHeight;
	firstX = layout.firstX;
	columnWidth = layout.columnWidth;

	if (BScrollBar* bar = ScrollBar(B_HORIZONTAL)) {
		// Asked before SetRange, because the new range would change the answer: once the range
		// grows, a view at its old end would no longer count as being there.
		const bool atEnd = ScrolledToEnd();
		bar->SetRange(0, layout.scrollMax);
		if (layout.scrolls) {
			bar->SetProportion(layout.proportion);
			bar->SetSteps(layout.smallStep, layout.largeStep);
		}
		if (showsNewest && atEnd)
			bar->SetValue(layout.scrollMax);
	}

	// The view is attached once; a second attachment only lays out again.
	const bool creating = create != 0 && !HasBars();
	// BarHeight needs the scale for the new barAreaHeight, so it is worked out before any bar is
	// placed. Bars being created have no values yet and start at the full height.
	if (!creating)
		SetDivisor();

	Hide();
	for (int32 i = 0; i < elements; i++) {
		const BRect labelFrame = layout.LabelFrame(i);
		if (creating) {
			myShadowBox* bar = new myShadowBox(layout.BarFrame(i, layout.barAreaHeight), nullptr,
				B_FOLLOW_LEFT_TOP, B_WILL_DRAW);
			bars[static_cast<size_t>(i)] = bar;
			bar->SetViewColor(kBarColor);
			AddChild(bar, nullptr);
			BStringView* label
				= new BStringView(labelFrame, nullptr, "0", B_FOLLOW_LEFT_TOP, B_WILL_DRAW);
			labels[static_cast<size_t>(i)] = label;
			label->SetAlignment(B_ALIGN_CENTER);
			AddChild(label, nullptr);
		} else {
			myShadowBox* bar = bars[static_cast<size_t>(i)];
			bar->SetRect(layout.BarFrame(i, BarHeight(*bar)));
			BStringView* label = labels[static_cast<size_t>(i)];
			label->MoveTo(labelFrame.left, labelFrame.top);
			label->ResizeTo(labelFrame.right - labelFrame.left,
				static_cast<float>(layout.labelHeight));
		}
	}
	Show();
}

bool StatistikView::ScrolledToEnd() const
{
	const BScrollBar* bar = ScrollBar(B_HORIZONTAL);
	if (bar == nullptr)
		return true;
	float min = 0;
	float max = 0;
	bar->GetRange(&min, &max);
	// Half a pixel short of the end still counts as the end, so that rounding in the float
	// position does not matter.
	return bar->Value() >= max - 0.5f;
}

void StatistikView::SetColumnToolTips(std::function<std::string(int32)> tip)
{
	columnToolTip = std::move(tip);
}

int32 StatistikView::ColumnAt(BPoint point) const
{
	// A point left of the first column has to be refused before the division: with firstX 4, an x
	// of 1 gives -3, which would truncate to column 0.
	if (!HasBars() || columnWidth <= 0 || point.x < static_cast<float>(firstX))
		return -1;
	const int64 column = static_cast<int64>(point.x - static_cast<float>(firstX)) / columnWidth;
	return column < elements ? static_cast<int32>(column) : -1;
}

bool StatistikView::GetToolTipAt(BPoint point, std::string* text)
{
	const int32 column = ColumnAt(point);
	if (column < 0 || !columnToolTip)
		return BView::GetToolTipAt(point, text);
	*text = columnToolTip(column);
	return !text->empty();
}

void StatistikView::SetTextRotation(float degrees)
{
	if (!HasBars())
		return;
	for (myShadowBox* bar : bars)
		bar->SetTextRotation(degrees);
}

void StatistikView::UpdateElement(int32 i)
{
	myShadowBox* bar = bars[static_cast<size_t>(i)];
	// Only the top moves; the sides and the bottom stay as Initialise laid them out. The scale
	// must be up to date before this runs.
	BRect frame = bar->Frame();
	frame.top = static_cast<float>(int64{barAreaHeight} - BarHeight(*bar));
	bar->SetRect(frame);
	char text[kDispStringSize];
	SetDispString(static_cast<uint32>(Quotient(*bar)), text);
	labels[static_cast<size_t>(i)]->SetText(text);
}

void StatistikView::SetWerte(const uint32* values, const uint32* divisors,
	const char* const* captions)
{
	if (!HasBars() || values == nullptr)
		return;
	// All values are stored before any bar is resized, since each height depends on the largest
	// quotient of the whole chart.
	for (int32 i = 0; i < elements; i++) {
		myShadowBox* bar = bars[static_cast<size_t>(i)];
		bar->value = static_cast<int32>(values[i]);
		const uint32 divisor = divisors != nullptr ? divisors[i] : 1;
		bar->divisor = static_cast<int32>(divisor != 0 ? divisor : 1);
		if (captions != nullptr && captions[i] != nullptr)
			bar->SetText(captions[i]);
	}
	SetDivisor();
	Hide();
	for (int32 i = 0; i < elements; i++)
		UpdateElement(i);
	Show();
}

void StatistikView::SetWert(uint32 value, uint32 divisor, const char* caption, int32 x, int32 y)
{
	const int64 index = x + static_cast<int64>(y) * rows;
	if (index >= elements) {
		printf("ERROR! index %d i bigger then maxindex %d\n", static_cast<int>(index),
			static_cast<int>(elements));
		return;
	}
	if (index < 0 || !HasBars())
		return;
	myShadowBox* bar = bars[static_cast<size_t>(index)];
	if (x >= 0 && x <= columns && y >= 0 && y <= rows) {
		bar->value = static_cast<int32>(value);
		// A divisor of 0 keeps the bar's present one here, whereas SetWerte turns it into 1.
		if (divisor != 0)
			bar->divisor = static_cast<int32>(divisor);
	}
	const float previous = scale;
	SetDivisor();
	Hide();
	if (caption != nullptr)
		bar->SetText(caption);
	// One new value can change the common scale, and then the other bars' heights are out of date
	// too; with the scale unchanged they still fit.
	if (scale == previous) {
		UpdateElement(static_cast<int32>(index));
	} else {
		for (int32 i = 0; i < elements; i++)
			UpdateElement(i);
	}
	Show();
}
