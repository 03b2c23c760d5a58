// Given the eight charts at their default frames on two years of a desktop's
// log, every value label's text must fit its label, and every caption its bar
// where the bar is tall enough to hold it: a font wider than the one the
// layout was made for makes neighbouring labels run into each other.
#include <gtest/gtest.h>
#include <memory>
#include <sstream>

#include "BalkenWin.h"
#include "KobboDefs.h"
#include "LogFixture.h"
#include "SampleHistory.h"
#include "StatistikView.h"
#include "WindowSlots.h"

namespace {

class DefaultFrames : public LogFixture {};

// Pixels a view covers across: edges are inclusive.
float Across(const BView& view)
{
	return view.Frame().Width() + 1;
}

float Down(const BView& view)
{
	return view.Frame().Height() + 1;
}

// What does not fit in one chart, one line per label or caption. A label is
// drawn as wide as its font makes it, or narrower to fit (WidthFactor()).
// The profiles' labels must fit as they are; a timeline's 18-pixel labels
// may be drawn narrower, down to the kit's least factor.
std::string Misfits(const StatistikView& chart, bool timeline)
{
	std::ostringstream out;
	for (int32 i = 0; i < chart.Elements(); i++) {
		const BStringView& label = *chart.Label(i);
		const float width = label.StringWidth(label.Text()) * (timeline ? label.WidthFactor() : 1);
		if (width > Across(label))
			out << "label " << i << " \"" << label.Text() << "\" is " << width << " wide in "
				<< Across(label) << "\n";

		const myShadowBox& bar = *chart.Bar(i);
		if (bar.Text() == nullptr)
			continue;
		font_height height;
		bar.GetFontHeight(&height);
		const float length = bar.StringWidth(bar.Text());
		if (bar.Rotation() == 0) {
			// Its baseline stands the descent and 2 pixels above the bottom.
			if (Down(bar) >= height.ascent + height.descent + 2 && length > Across(bar))
				out << "caption " << i << " \"" << bar.Text() << "\" is " << length << " wide in "
					<< Across(bar) << "\n";
		} else {
			// Upright from 2 pixels above the bottom, its baseline at x =
			// ascent + descent: the descent reaches as far again to the right.
			const float thickness = height.ascent + 2 * height.descent;
			if (Down(bar) >= length + 2 && thickness > Across(bar))
				out << "caption " << i << " \"" << bar.Text() << "\" is " << thickness
					<< " thick in " << Across(bar) << "\n";
		}
	}
	return out.str();
}

TEST_F(DefaultFrames, EveryValueLabelAndCaptionFitsOnTwoYearsOfADesktop)
{
	test_clock::ScopedPresent present(sample_history::kPresent);
	Load(sample_history::Records());
	for (const SlotSpec& slot : kSlotTable) {
		if (slot.chart == nullptr)
			continue;
		testing::internal::CaptureStdout();
		std::unique_ptr<BWindow> window(slot.create(slot.defaultFrame, log.get()));
		testing::internal::GetCapturedStdout();
		const StatistikView& chart = *static_cast<BalkenWin*>(window.get())->ChartView();
		SCOPED_TRACE(window->Title());
		ASSERT_GT(chart.Elements(), 0);
		// A timeline keeps a pitch of 20 pixels, 18 for a label, whatever
		// the font: too narrow for "h:mm" (19.4 pixels in this one) as it is.
		const bool timeline = slot.chart->countColumns != nullptr;
		EXPECT_EQ(Misfits(chart, timeline), "");
	}
}

} // namespace
