// The chart view: layout, scale, labels and the setting of values.
#include <ScrollBar.h>
#include <WindowImage.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "ViewerTestSupport.h"

namespace {

// --- Layout arithmetic -----------------------------------------------------

TEST(ChartLayout, FitsOrScrollsByTheTruncatedShareOfEachColumn)
{
	// Ascent 10 and descent 3 give a label height of 13, which leaves 203 - 13 = 190 for the bars.
	const font_height font = {10, 3, 1};
	// 399 / 12 truncates to 33; the 12 columns take 396, and half of the 3 left over truncates to
	// a firstX of 1. With 24 columns the share is 16, below the minimum of 20, so the chart
	// becomes 480 wide and scrolls by 480 - 399 = 81. A width of 479 gives 19.96, which truncates
	// to 19 and therefore scrolls too.
	const struct {
		const char* name;
		float width; // bounds right − left
		int32 columns;
		int32 columnWidth;
		int32 firstX;
		bool scrolls;
		float scrollMax;
		float proportion;
		float largeStep;
		float bar0Left, bar0Right, bar1Left, bar1Right;
	} cases[] = {
		{"399 wide, 12 columns fit and are centred", 399, 12, 33, 1, false, 0, 0, 0, 3, 33, 36, 66},
		{"399 wide, 24 columns scroll at 20", 399, 24, 20, 0, true, 81, 399.0f / 480, 389, 2, 19,
			22, 39},
		{"a share of exactly 20 still fits", 480, 24, 20, 0, false, 0, 0, 0, 2, 19, 22, 39},
		{"a share of 19 scrolls", 479, 24, 20, 0, true, 1, 479.0f / 480, 469, 2, 19, 22, 39},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.name);
		const ChartLayout layout = ChartLayout::For(BRect(0, 0, c.width, 203), font, c.columns);
		EXPECT_EQ(layout.labelHeight, 13) << "the leading does not count";
		EXPECT_EQ(layout.barAreaHeight, 190);
		EXPECT_EQ(layout.columnWidth, c.columnWidth);
		EXPECT_EQ(layout.firstX, c.firstX);
		EXPECT_EQ(layout.scrolls, c.scrolls);
		EXPECT_FLOAT_EQ(layout.scrollMax, c.scrollMax);
		if (c.scrolls) {
			EXPECT_FLOAT_EQ(layout.proportion, c.proportion);
			EXPECT_FLOAT_EQ(layout.smallStep, 10);
			EXPECT_FLOAT_EQ(layout.largeStep, c.largeStep);
		}
		// The second argument is the bar's height, measured up from the bottom of the bar area:
		// 190 - 50 = 140. A bar begins 2 pixels into its column and ends on the column's last
		// pixel.
		EXPECT_EQ(layout.BarFrame(0, 50), BRect(c.bar0Left, 140, c.bar0Right, 190));
		EXPECT_EQ(layout.BarFrame(1, 0), BRect(c.bar1Left, 190, c.bar1Right, 190));
		// Labels start 2 below the bar area and are as high as the label height: 192 + 13 = 205.
		EXPECT_EQ(layout.LabelFrame(1), BRect(c.bar1Left, 192, c.bar1Right, 205));
	}
}

TEST(ChartLayout, TruncatesTowardZero)
{
	// The sum 13.6 is truncated, not its parts, which would give 10 + 2 = 12. Rounding would give
	// 14. The bar area is then 203.9 - 13 = 190.9, cut to 190, and 399.9 / 7 is cut to 57.
	const font_height font = {10.7f, 2.9f, 0};
	const ChartLayout layout = ChartLayout::For(BRect(0, 0, 399.9f, 203.9f), font, 7);
	EXPECT_EQ(layout.labelHeight, 13);
	EXPECT_EQ(layout.barAreaHeight, 190);
	EXPECT_EQ(layout.columnWidth, 57);
	EXPECT_EQ(layout.firstX, 0);
}

TEST(ChartLayout, ScrolledChartKeepsColumnZeroAtTheOrigin)
{
	// Children stand in the chart's scrolled coordinates: placing column 0 at
	// minus the scroll position would shift the chart twice.
	const ChartLayout layout = ChartLayout::For(BRect(40, 0, 439, 203), {10, 3, 0}, 24);
	// These bounds are 399 wide but start at 40, as in a chart scrolled by 40. The bar still
	// begins at 2, not at 42 or -38.
	EXPECT_EQ(layout.BarFrame(0, 0).left, 2);
}

// --- Scale and labels ------------------------------------------------------

TEST(ChartScale, LargestQuotientReachesTenPixelsBelowTheTop)
{
	// The scale is the value per pixel, the largest value divided by the bar area less 10: 3600 /
	// 180 = 20. A largest value of 0 gives 1, which also keeps 0 / 0 out of the case with an area
	// of exactly 10.
	const struct {
		const char* name;
		uint32 largest;
		int32 barArea;
		float scale;
	} cases[] = {
		{"3600 over 180 pixels", 3600, 190, 20},
		{"all values 0", 0, 190, 1},
		{"bar area below 10 pixels", 500, 5, 1},
		{"empty bar area of exactly 10", 0, 10, 1},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.name);
		EXPECT_FLOAT_EQ(StatistikView::ScaleFor(c.largest, c.barArea), c.scale);
	}
	// Here the division is 5 / 0 in floating point, which yields infinity rather than the fallback
	// of 1.
	EXPECT_TRUE(std::isinf(StatistikView::ScaleFor(5, 10))) << "bar area of exactly 10";
}

TEST(ChartLabels, FormatEachDisplayMode)
{
	// Units below the last one shown are dropped, not rounded: 3599 seconds read 0:59 in hours and
	// minutes. The leading unit is not wrapped, so 3600 seconds read 60:00 in minutes and seconds.
	const struct {
		int32 mode;
		uint32 value;
		const char* text;
	} cases[] = {
		{DISP_NUMBER, 7, "7"},
		{DISP_NUMBER, 0, "0"},
		{DISP_NUMBER, 4294967295u, "4294967295"},
		{DISP_HOURS_MINUTES, 5400, "1:30"},
		{DISP_HOURS_MINUTES, 59, "0:00"},
		{DISP_HOURS_MINUTES, 3599, "0:59"},
		{DISP_HOURS_MINUTES_SECONDS, 3725, "1:02:05"},
		{DISP_HOURS_MINUTES_SECONDS, 59, "0:00:59"},
		{DISP_HOURS_MINUTES_SECONDS, 0, "0:00:00"},
		{DISP_MINUTES_SECONDS, 125, "2:05"},
		{DISP_MINUTES_SECONDS, 3600, "60:00"},
		{DISP_MINUTES_SECONDS, 59, "0:59"},
		{4, 125, ""},
		{-1, 125, ""},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(c.value));
		char text[StatistikView::kDispStringSize];
		// Filled with a visible character, so that a missing terminator or an untouched buffer
		// shows up, above all where the expected text is empty.
		std::memset(text, 'x', sizeof text);
		StatistikView::FormatValue(c.mode, c.value, text);
		EXPECT_STREQ(text, c.text);
	}
}

// The labels are written by hand; given values at every carry of a digit and
// of the clock's units, and a sweep across the 32 bits, each reads exactly as
// printf wrote it.
TEST(ChartLabels, ReadAsPrintfWritesThem)
{
	std::vector<uint32> values
		= {0, 1, 9, 10, 59, 60, 61, 99, 100, 599, 600, 3599, 3600, 3601, 35999, 36000, 86399, 86400,
			359999, 360000, 999999999, 1000000000, 2147483647u, 2147483648u, 4294967295u};
	// The unsigned product wraps, so the sweep goes on past the first overflow: 2905653667 is
	// followed by 127026410. It ends when a step lands at 4000000000 or above. Changing the start
	// or the factor needs a check that the walk still ends.
	for (uint32 value = 7; value < 4000000000u; value = value * 3 + 1)
		values.push_back(value);
	for (uint32 value : values) {
		// Indexed by the display mode itself, so the four mode constants must stay consecutive
		// from 0. The loop below relies on the same order.
		char expected[4][StatistikView::kDispStringSize];
		snprintf(expected[DISP_NUMBER], sizeof expected[0], "%u", value);
		snprintf(expected[DISP_HOURS_MINUTES], sizeof expected[0], "%u:%.2u", value / 3600,
			(value % 3600) / 60);
		snprintf(expected[DISP_HOURS_MINUTES_SECONDS], sizeof expected[0], "%u:%.2u:%.2u",
			value / 3600, (value % 3600) / 60, value % 60);
		snprintf(expected[DISP_MINUTES_SECONDS], sizeof expected[0], "%u:%.2u", value / 60,
			value % 60);
		for (int32 mode = DISP_NUMBER; mode <= DISP_MINUTES_SECONDS; mode++) {
			char text[StatistikView::kDispStringSize];
			std::memset(text, 'x', sizeof text);
			StatistikView::FormatValue(mode, value, text);
			EXPECT_STREQ(text, expected[mode]) << "mode " << mode << ", value " << value;
		}
	}
}

// --- A chart in a window ---------------------------------------------------

// A window whose chart has a bar area of exactly 190 pixels and a width of 399.
std::unique_ptr<ChartWindow> Window190(int32 columns, int32 mode = DISP_NUMBER)
{
	// The label height depends on the default font, so it is added here instead of being fixed.
	// The scroll bar's height comes on top in the window's frame, which leaves the bars 190
	// whatever the font is.
	const float chartBottom = static_cast<float>(190 + DefaultLabelHeight());
	return std::make_unique<ChartWindow>(BRect(100, 100, 499,
											 100 + chartBottom + B_H_SCROLL_BAR_HEIGHT),
		columns, mode);
}

std::vector<std::string> LabelTexts(const StatistikView& chart)
{
	std::vector<std::string> texts;
	for (int32 i = 0; i < chart.Elements(); i++)
		texts.push_back(chart.Label(i)->Text());
	return texts;
}

// Reads the heights back from the frames and also checks that the bars stand on the bottom of the
// bar area, so a right height at a wrong place fails too.
std::vector<int32> BarHeights(const StatistikView& chart)
{
	std::vector<int32> heights;
	for (int32 i = 0; i < chart.Elements(); i++) {
		const BRect frame = chart.Bar(i)->Frame();
		EXPECT_EQ(frame.bottom, chart.BarAreaHeight());
		heights.push_back(static_cast<int32>(frame.bottom - frame.top));
	}
	return heights;
}

TEST(Chart, AttachingCreatesFullHeightBarsAndZeroLabels)
{
	auto window = Window190(12);
	StatistikView& chart = *window->Chart();
	ASSERT_EQ(chart.Elements(), 12);
	EXPECT_EQ(chart.BarAreaHeight(), 190);
	// Before values are set a bar fills the whole bar area, from 0 to 190, although its label
	// already reads 0.
	EXPECT_EQ(chart.Bar(0)->Frame(), BRect(3, 0, 33, 190));
	EXPECT_EQ(chart.Bar(1)->Frame(), BRect(36, 0, 66, 190));
	EXPECT_EQ(chart.Bar(0)->ViewColor(), (rgb_color{240, 0, 0, 255}));
	EXPECT_EQ(chart.Label(1)->Frame(), BRect(36, 192, 66, 192 + DefaultLabelHeight()));
	EXPECT_EQ(chart.Label(1)->Alignment(), B_ALIGN_CENTER);
	EXPECT_EQ(LabelTexts(chart), std::vector<std::string>(12, "0"));
	// Start values that the expected range excludes, so a call that leaves them untouched fails. A
	// chart that fits keeps its scroll bar, with the range 0 to 0.
	float min = -1, max = -1;
	window->HorizontalBar()->GetRange(&min, &max);
	EXPECT_EQ(min, 0);
	EXPECT_EQ(max, 0);
}

TEST(Chart, ScrollBarTakesTheExtentOfTwentyPixelColumns)
{
	auto window = Window190(24);
	StatistikView& chart = *window->Chart();
	BScrollBar* bar = window->HorizontalBar();
	ASSERT_NE(bar, nullptr);
	EXPECT_EQ(chart.ScrollBar(B_HORIZONTAL), bar);
	float min = -1, max = -1, smallStep = 0, largeStep = 0;
	bar->GetRange(&min, &max);
	bar->GetSteps(&smallStep, &largeStep);
	EXPECT_EQ(min, 0);
	// 24 columns of 20 make 480, of which 399 are visible: 480 - 399 = 81.
	EXPECT_EQ(max, 81);
	EXPECT_FLOAT_EQ(bar->Proportion(), 399.0f / 480);
	EXPECT_EQ(smallStep, 10);
	EXPECT_EQ(largeStep, 389);
	EXPECT_EQ(chart.Bar(0)->Frame(), BRect(2, 0, 19, 190));
}

TEST(Chart, ValuesSetHeightsOnOneScaleAndLabelTheirQuotients)
{
	// With the largest quotient at 3600 and 180 usable pixels the scale is 20. 930 / 31 = 30 is
	// labelled 0:30, and 30 / 20 = 1.5 is cut to a height of 1. The value 7 is likewise cut to 0
	// but keeps its label.
	const struct {
		const char* name;
		int32 mode;
		std::vector<uint32> values;
		std::vector<uint32> divisors; // empty: none given
		float scale;
		std::vector<int32> heights;
		std::vector<std::string> labels;
	} cases[] = {
		{"hours and minutes", DISP_HOURS_MINUTES, {3600, 1800, 0}, {}, 20, {180, 90, 0},
			{"1:00", "0:30", "0:00"}},
		{"the quotient sets height and label", DISP_MINUTES_SECONDS, {930, 3600, 0}, {31, 1, 1}, 20,
			{1, 180, 0}, {"0:30", "60:00", "0:00"}},
		{"a divisor of 0 counts as 1", DISP_NUMBER, {1800, 3600, 7}, {0, 1, 0}, 20, {90, 180, 0},
			{"1800", "3600", "7"}},
		{"all 0, plain numbers", DISP_NUMBER, {0, 0, 0}, {}, 1, {0, 0, 0}, {"0", "0", "0"}},
		{"all 0, hours and minutes", DISP_HOURS_MINUTES, {0, 0, 0}, {}, 1, {0, 0, 0},
			{"0:00", "0:00", "0:00"}},
		{"all 0, with seconds", DISP_HOURS_MINUTES_SECONDS, {0, 0, 0}, {}, 1, {0, 0, 0},
			{"0:00:00", "0:00:00", "0:00:00"}},
		{"all 0, minutes and seconds", DISP_MINUTES_SECONDS, {0, 0, 0}, {}, 1, {0, 0, 0},
			{"0:00", "0:00", "0:00"}},
		{"a mode outside 0 to 3 shows nothing", 9, {3600, 1800, 0}, {}, 20, {180, 90, 0},
			{"", "", ""}},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.name);
		auto window = Window190(3, c.mode);
		StatistikView& chart = *window->Chart();
		const char* const captions[] = {"a", "b", "c"};
		// The divisors are optional. An empty vector is turned into a null pointer here, since
		// data() of an empty vector need not be null.
		chart.SetWerte(c.values.data(), c.divisors.empty() ? nullptr : c.divisors.data(), captions);
		EXPECT_FLOAT_EQ(chart.Scale(), c.scale);
		EXPECT_EQ(BarHeights(chart), c.heights);
		EXPECT_EQ(LabelTexts(chart), c.labels);
		for (int32 i = 0; i < 3; i++) {
			EXPECT_EQ(chart.Bar(i)->divisor,
				c.divisors.empty() || c.divisors[i] == 0 ? 1 : static_cast<int32>(c.divisors[i]));
			EXPECT_STREQ(chart.Bar(i)->Text(), captions[i]);
		}
	}
}

TEST(Chart, SetWertChangesOneElementAndRescalesWhenNeeded)
{
	// Heights follow from the scale: 7200 / 180 = 40 halves the old bars of 90 and 180 to 45 and
	// 90. With three columns in one row, x 1 and y 1 address element 1 + 1 * 1 = 2; counting y by
	// the columns would give 4. There 100 / 2 = 50 is labelled and 50 / 20 is cut to 2. Unlike in
	// SetWerte, a divisor of 0 leaves the old one in place.
	const struct {
		const char* name;
		uint32 value;
		uint32 divisor;
		const char* caption;
		int32 x, y;
		std::vector<int32> values;
		std::vector<int32> divisors;
		std::vector<int32> heights;
		std::vector<std::string> labels;
		const char* output;
	} cases[] = {
		{"same scale", 900, 1, "new", 0, 0, {900, 3600, 0}, {1, 1, 1}, {45, 180, 0},
			{"900", "3600", "0"}, ""},
		{"a new largest value rescales every bar", 7200, 1, nullptr, 2, 0, {1800, 3600, 7200},
			{1, 1, 1}, {45, 90, 180}, {"1800", "3600", "7200"}, ""},
		{"a divisor of 0 keeps the bar's divisor", 1000, 0, nullptr, 0, 0, {1000, 3600, 0},
			{1, 1, 1}, {50, 180, 0}, {"1000", "3600", "0"}, ""},
		{"the row counts by the row count", 100, 2, nullptr, 1, 1, {1800, 3600, 100}, {1, 1, 2},
			{90, 180, 2}, {"1800", "3600", "50"}, ""},
		{"an index of elements prints its line", 5, 1, "new", 3, 0, {1800, 3600, 0}, {1, 1, 1},
			{90, 180, 0}, {"1800", "3600", "0"}, "ERROR! index 3 i bigger then maxindex 3\n"},
		{"a negative index changes nothing", 5, 1, "new", -1, 0, {1800, 3600, 0}, {1, 1, 1},
			{90, 180, 0}, {"1800", "3600", "0"}, ""},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.name);
		auto window = Window190(3);
		StatistikView& chart = *window->Chart();
		const uint32 values[] = {1800, 3600, 0};
		const char* const captions[] = {"a", "b", "c"};
		chart.SetWerte(values, nullptr, captions);
		// Capturing starts after SetWerte, so the compared output is that of the single SetWert
		// call.
		testing::internal::CaptureStdout();
		chart.SetWert(c.value, c.divisor, c.caption, c.x, c.y);
		EXPECT_EQ(testing::internal::GetCapturedStdout(), c.output);
		for (int32 i = 0; i < 3; i++) {
			EXPECT_EQ(chart.Bar(i)->value, c.values[i]);
			EXPECT_EQ(chart.Bar(i)->divisor, c.divisors[i]);
		}
		EXPECT_EQ(BarHeights(chart), c.heights);
		EXPECT_EQ(LabelTexts(chart), c.labels);
		// A null caption or an index out of range must leave the first bar's "a" from SetWerte
		// standing.
		const bool captioned = c.caption != nullptr && c.x >= 0 && c.x < 3;
		EXPECT_STREQ(chart.Bar(0)->Text(), captioned && c.x == 0 ? c.caption : "a");
	}
}

TEST(Chart, ResizeRescalesBarsAndKeepsEveryLabel)
{
	auto window = Window190(5, DISP_HOURS_MINUTES);
	StatistikView& chart = *window->Chart();
	const uint32 values[] = {3600, 1800, 900, 7200, 0};
	chart.SetWerte(values, nullptr, nullptr);
	const std::vector<std::string> labels = LabelTexts(chart);
	ASSERT_EQ(labels, (std::vector<std::string>{"1:00", "0:30", "0:15", "2:00", "0:00"}));

	const BRect frame = window->Frame();
	// The width grows from 399 to 500 and the bar area from 190 to 370. The largest value, 7200,
	// now spans 360 pixels instead of 180, so the scale falls from 40 to 20 and the heights
	// double.
	window->ResizeTo(frame.Width() + 101, frame.Height() + 180);
	EXPECT_EQ(chart.BarAreaHeight(), 370);
	EXPECT_FLOAT_EQ(chart.Scale(), 20);
	EXPECT_EQ(BarHeights(chart), (std::vector<int32>{180, 90, 45, 360, 0}));
	EXPECT_EQ(LabelTexts(chart), labels);
	EXPECT_EQ(chart.Label(0)->Frame().top, 372);
	// 500 wide now: five columns of 100.
	EXPECT_EQ(chart.Bar(1)->Frame().left, 102);
}

TEST(Chart, ScrolledChartRelaysOutInItsOwnCoordinates)
{
	auto window = Window190(24);
	StatistikView& chart = *window->Chart();
	window->HorizontalBar()->SetValue(40);
	// Makes sure that the scroll bar really moved the chart; unscrolled, the checks after the
	// resize would prove nothing.
	ASSERT_EQ(chart.LeftTop().x, 40);
	const BRect frame = window->Frame();
	// The width stays the same, so the columns remain 20 wide and the last one ends at 24 * 20 - 1
	// = 479.
	window->ResizeTo(frame.Width(), frame.Height() + 20);
	EXPECT_EQ(chart.Bar(0)->Frame().left, 2);
	EXPECT_EQ(chart.Bar(23)->Frame().right, 479);
}

TEST(Chart, TurningCaptionsTurnsEveryBarButNoLabel)
{
	auto window = Window190(4);
	window->Chart()->SetTextRotation(90);
	for (int32 i = 0; i < 4; i++) {
		EXPECT_EQ(window->Chart()->Bar(i)->Rotation(), 90);
		BFont font;
		window->Chart()->Label(i)->GetFont(&font);
		// The rotation belongs to the captions inside the bars; the value labels below stay level.
		EXPECT_EQ(font.Rotation(), 0);
	}
}

TEST(Chart, WithoutColumnsHasNoBars)
{
	// Zero and negative counts behave alike: no elements, yet Columns() and Rows() report 1.
	for (int32 columns : {0, -1}) {
		SCOPED_TRACE(columns);
		auto window = Window190(columns);
		StatistikView& chart = *window->Chart();
		EXPECT_EQ(chart.Elements(), 0);
		EXPECT_EQ(chart.Columns(), 1);
		EXPECT_EQ(chart.Rows(), 1);
		EXPECT_EQ(chart.Bar(0), nullptr);
		// Null values are allowed here because there is no element to read them for.
		chart.SetWerte(nullptr, nullptr, nullptr);
		chart.SetTextRotation(90);
		EXPECT_FLOAT_EQ(chart.Scale(), 1);
		testing::internal::CaptureStdout();
		chart.SetWert(1, 1, "x", 0, 0);
		chart.SetWert(1, 1, "x", -1, 0);
		// One line for two calls: index 0 equals the element count and is reported, while the
		// negative index is dropped silently.
		EXPECT_EQ(testing::internal::GetCapturedStdout(),
			"ERROR! index 0 i bigger then maxindex 0\n");
	}
}

TEST(Chart, TwentyFiveThousandColumnsLayOutScrollAndPaint)
{
	const int32 kColumns = 25000;
	ChartWindow window(BRect(100, 100, 779, 250), kColumns, DISP_HOURS_MINUTES, 90);
	StatistikView& chart = *window.Chart();
	ASSERT_EQ(chart.Elements(), kColumns);
	std::vector<uint32> values(kColumns);
	// The values run from 0 to 23 hours and start again. The last index gives 24999 % 24 = 15,
	// hence the label 15:00 expected below.
	for (int32 i = 0; i < kColumns; i++)
		values[static_cast<size_t>(i)] = static_cast<uint32>(i % 24) * 3600;
	std::vector<std::string> captions(kColumns, "01.01.2000");
	// These pointers lead into the strings of captions, so that vector must not change or go away
	// before SetWerte has been called.
	std::vector<const char*> texts;
	for (const std::string& caption : captions)
		texts.push_back(caption.c_str());
	chart.SetWerte(values.data(), nullptr, texts.data());
	// Resizing after the values are set makes all columns lay out again with their captions and
	// labels in place.
	window.ResizeTo(779, 200);
	float min = 0, max = 0;
	window.HorizontalBar()->GetRange(&min, &max);
	// 25000 * 20 - 779 = 499221, a whole number that a float still holds exactly, so plain
	// equality works here and for the last bar's right edge.
	EXPECT_EQ(max, kColumns * 20.0f - 779);
	window.HorizontalBar()->SetValue(max / 2);
	kit::WindowImage image(&window);
	// Frames include both edges, so a width of 779 covers 780 pixels.
	EXPECT_EQ(image.Width(), 780);
	EXPECT_EQ(chart.Label(kColumns - 1)->Text(), std::string("15:00"));
	EXPECT_EQ(chart.Bar(kColumns - 1)->Frame().right, kColumns * 20.0f - 1);
	bool red = false;
	// One row across the window is enough: gaps and low bars may miss it, so the scan looks for a
	// single pixel of the fill colour and stops there.
	for (int32 x = 0; x < image.Width() && !red; x++)
		red = image.PixelAt(x, 100) == rgb_color{240, 0, 0, 255};
	EXPECT_TRUE(red) << "bars are painted at the scrolled position";
}

} // namespace
