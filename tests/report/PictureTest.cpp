// The pictures decode to images of the window's size in which the bars lie
// where the chart view laid them.
#include <QImage>
#include <QString>
#include <gtest/gtest.h>

#include "PictureFiles.h"
#include "ReportFixture.h"
#include "KobboDefs.h"
#include "WindowPictures.h"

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
	QImage Picture(const BuiltWindow& built) const
	{
		return QImage(QString::fromStdString(
			PicturePath(dir.Path(), built.slot, built.window->Title())));
	}

	TempDir dir;
};

TEST_F(Pictures, ShowEachWindowAtItsDefaultFrameWithTheBarsWhereTheChartLaidThem)
{
	ReportWindows windows(log.get(), [](int32) { return true; });
	ASSERT_EQ(SavePictures(windows.Windows(), dir.Path(), 0, 0), "");
	for (const BuiltWindow& built : windows.Windows()) {
		SCOPED_TRACE(built.window->Title());
		const QImage image = Picture(built);
		ASSERT_FALSE(image.isNull());
		const BRect frame = kSlotTable[built.slot].defaultFrame;
		EXPECT_EQ(image.width(), static_cast<int>(frame.Width()) + 1);
		EXPECT_EQ(image.height(), static_cast<int>(frame.Height()) + 1);
		StatistikView* chart = ChartOf(built.window);
		if (chart == nullptr)
			continue;
		const int checked = ExpectBarsWhereLaid(image, *chart);
		// The endless day's 100 pixels show its first five days, each bar
		// shorter than its upright caption; the larger size below shows more.
		if (built.kind != KIND_ENDLESS_DAY) {
			EXPECT_GT(checked, 0);
		}
	}
}

TEST_F(Pictures, AtAnotherSizeShowTheChartsLaidOutForThatSize)
{
	ReportWindows windows(log.get(), [](int32) { return true; });
	ASSERT_EQ(SavePictures(windows.Windows(), dir.Path(), 800, 600), "");
	for (const BuiltWindow& built : windows.Windows()) {
		SCOPED_TRACE(built.window->Title());
		const QImage image = Picture(built);
		EXPECT_EQ(image.width(), 800);
		EXPECT_EQ(image.height(), 600);
		// Every chart has a bar tall enough to be seen at this size.
		if (StatistikView* chart = ChartOf(built.window)) {
			EXPECT_GT(ExpectBarsWhereLaid(image, *chart), 0);
		}
	}
}

TEST_F(Pictures, ThatCannotBeWrittenSayWhich)
{
	ReportWindows windows(log.get(), [](int32 kind) { return kind == 3; });
	const std::string gone = dir.File("gone");
	EXPECT_EQ(SavePictures(windows.Windows(), gone, 0, 0),
		"cannot write the picture " + gone + "/0-hours-per-day-1-week.png");
}

} // namespace
