// Each chart's picture decodes to an image of the size that fits its
// columns, with its title drawn above the bars, which lie where the chart
// view laid them.
#include <QImage>
#include <QString>
#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "ChartPictures.h"
#include "KobboDefs.h"
#include "LogHistory.h"
#include "ReportFixture.h"
#include "WindowImage.h"

namespace {

const QRgb kBarColor = qRgb(240, 0, 0);

// A point in view's own coordinates, in the window's.
BPoint InWindow(const BView* view, BPoint point)
{
	for (; view != nullptr; view = view->Parent()) {
		point.x += view->Frame().left - view->Bounds().left;
		point.y += view->Frame().top - view->Bounds().top;
	}
	return point;
}

QRgb PixelAt(const QImage& image, const BView* view, float x, float y)
{
	const BPoint at = InWindow(view, BPoint(x, y));
	return image.pixel(static_cast<int>(at.x), static_cast<int>(at.y)) | 0xff000000u;
}

// Checks each bar that is tall enough to show its colour above its caption:
// the bar's colour just inside its top edge, none just above it and none in
// the gap before it. Answers how many bars it checked.
int ExpectBarsWhereLaid(const QImage& image, const StatistikView& chart)
{
	if (chart.Elements() <= 0)
		return 0;
	font_height font;
	chart.Bar(0)->GetFontHeight(&font);
	const BRect visible = chart.Bounds();
	int checked = 0;
	for (int32 i = 0; i < chart.Elements(); i++) {
		const myShadowBox* bar = chart.Bar(i);
		const BRect frame = bar->Frame();
		const float caption = bar->Rotation() == 0 ? font.ascent + font.descent + 2
												   : bar->StringWidth(bar->Text()) + 2;
		const float x = (frame.left + frame.right) / 2;
		const float probe = frame.top + 2;
		if (probe >= frame.bottom - caption - 2 || frame.left - 1 < visible.left
			|| frame.right > visible.right)
			continue;
		SCOPED_TRACE(bar->Text());
		EXPECT_EQ(PixelAt(image, &chart, x, probe), kBarColor);
		EXPECT_NE(PixelAt(image, &chart, frame.left - 1, probe), kBarColor);
		if (frame.top >= 3) {
			EXPECT_NE(PixelAt(image, &chart, x, frame.top - 3), kBarColor);
		}
		checked++;
	}
	return checked;
}

class Pictures : public ReportFixture {
protected:
	std::vector<WindowReading> Charts()
	{
		std::vector<WindowReading> charts;
		for (int32 slot = 0; slot < kWindowSlotCount; slot++) {
			if (kChartSlots[slot].IsChart())
				charts.push_back(ReadSlot(slot, LogHistory::Of(*log, time(nullptr))));
		}
		return charts;
	}

	// Draws charts, keeping each picture by its chart's index and page.
	std::string Draw(const std::vector<WindowReading>& charts, int32 width, int32 height)
	{
		return DrawChartPictures(charts, width, height,
			[this](size_t chart, int32 page, const std::vector<uint8>& png) {
				drawn[{chart, page}]
					= QImage::fromData(png.data(), static_cast<int>(png.size()), "PNG");
				return std::string();
			});
	}

	// Whether a row of the title band holds a dark pixel of its text.
	static bool HasTitle(const QImage& image)
	{
		for (int y = 4; y < 32; y++) {
			for (int x = 10; x < std::min(image.width(), 200); x++) {
				if (qGray(image.pixel(x, y)) < 80)
					return true;
			}
		}
		return false;
	}

	std::map<std::pair<size_t, int32>, QImage> drawn;
};

TEST_F(Pictures, ShowEachChartAloneUnderItsTitleWithEveryColumnAndTheBarsWhereLaid)
{
	const std::vector<WindowReading> charts = Charts();
	ASSERT_EQ(charts.size(), 9u);
	ASSERT_EQ(Draw(charts, 0, 0), "");
	ASSERT_EQ(drawn.size(), charts.size());
	for (size_t index = 0; index < charts.size(); index++) {
		const WindowReading& chart = charts[index];
		SCOPED_TRACE(chart.title);
		const QImage image = drawn[{index, 0}];
		ASSERT_FALSE(image.isNull());
		const int pitch = chart.role == WindowRole::Timeline ? 20 : 48;
		EXPECT_EQ(image.width(), std::max(640, static_cast<int>(chart.columns.size()) * pitch));
		EXPECT_EQ(image.height(), 480);
		EXPECT_TRUE(HasTitle(image));

		ChartPicture picture(chart, 0, chart.columns.size(), chart.title, 0, 0);
		ASSERT_EQ(picture.Chart()->Elements(), static_cast<int32>(chart.columns.size()));
		// No column lies beyond the picture: nothing scrolls.
		EXPECT_LE(picture.Chart()->Bar(picture.Chart()->Elements() - 1)->Frame().right,
			picture.Chart()->Bounds().right);
		EXPECT_GT(ExpectBarsWhereLaid(image, *picture.Chart()), 0);
	}
}

// The crashes per kernel of three releases and the boots of none known, as
// the report hands them to the viewer: a bar a release, the 2 crashes'
// twice as tall as the 1 crash's, the releases without a crash flat.
TEST_F(Pictures, TheCrashesPerKernelAreDrawnAsTheirReadingSays)
{
	ChartColumns columns;
	columns.values = {1, 2, 0, 0};
	columns.captions = {"6.1.0-10", "6.1.0-11", "6.5.0-1", "unknown"};
	columns.boots = {{2, 0, 0}, {3, 0, 0}, {2, 0, 0}, {1, 0, 0}};
	const WindowReading chart = ReadChart(SlotOfKind(KIND_KERNEL_CRASHES), columns);
	ASSERT_EQ(Draw({chart}, 0, 0), "");
	const QImage image = drawn[{0, 0}];
	ASSERT_FALSE(image.isNull());
	EXPECT_TRUE(HasTitle(image));
	ChartPicture picture(chart, 0, chart.columns.size(), chart.title, 0, 0);
	const StatistikView& view = *picture.Chart();
	ASSERT_EQ(view.Elements(), 4);
	for (int32 i = 0; i < 4; i++) {
		EXPECT_EQ(view.Bar(i)->value, static_cast<int32>(columns.values[static_cast<size_t>(i)]));
		EXPECT_STREQ(view.Bar(i)->Text(), columns.captions[static_cast<size_t>(i)].c_str());
	}
	// The bars share their bottom: the taller one's top lies as far again
	// above the shorter one's as that lies above the flat ones'.
	const float flat = view.Bar(2)->Frame().top;
	EXPECT_EQ(view.Bar(3)->Frame().top, flat);
	const float one = flat - view.Bar(0)->Frame().top;
	const float two = flat - view.Bar(1)->Frame().top;
	EXPECT_GT(one, 0);
	EXPECT_NEAR(two, 2 * one, 1.5f);
	EXPECT_EQ(ExpectBarsWhereLaid(image, view), 2);
}

TEST_F(Pictures, AtAGivenSizeAreDrawnAtThatSize)
{
	const std::vector<WindowReading> charts = Charts();
	ASSERT_EQ(Draw(charts, 800, 600), "");
	for (size_t index = 0; index < charts.size(); index++) {
		SCOPED_TRACE(charts[index].title);
		const QImage image = drawn[{index, 0}];
		EXPECT_EQ(image.width(), 800);
		EXPECT_EQ(image.height(), 600);
	}
}

TEST(PicturePages, ALongTimelineIsDrawnInPagesOfConsecutiveColumns)
{
	WindowReading timeline;
	timeline.title = "endless day";
	timeline.role = WindowRole::Timeline;
	timeline.columns.resize(2000);
	const std::vector<PicturePage> pages = PagesOf(timeline, 0);
	ASSERT_EQ(pages.size(), 3u);
	EXPECT_EQ(pages[0].first, 0u);
	EXPECT_EQ(pages[0].count, 800u);
	EXPECT_EQ(pages[2].first, 1600u);
	EXPECT_EQ(pages[2].count, 400u);
	EXPECT_EQ(pages[1].title, "endless day (2 of 3)");
	EXPECT_EQ(pages[1].page, 2);
	EXPECT_EQ(PagesOf(timeline, 400).size(), 100u); // 20 columns a page

	timeline.columns.resize(800);
	ASSERT_EQ(PagesOf(timeline, 0).size(), 1u);
	EXPECT_EQ(PagesOf(timeline, 0)[0].page, 0);
	WindowReading profile = timeline;
	profile.role = WindowRole::Chart;
	EXPECT_EQ(PagesOf(profile, 400).size(), 1u);
}

TEST_F(Pictures, ThatCannotBeTakenStopTheDrawingAndSayWhy)
{
	int taken = 0;
	EXPECT_EQ(DrawChartPictures(Charts(), 0, 0,
				  [&taken](size_t, int32, const std::vector<uint8>&) {
					  taken++;
					  return std::string("no room");
				  }),
		"no room");
	EXPECT_EQ(taken, 1);
}

} // namespace
