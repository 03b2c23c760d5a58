// The kit's fonts are its own, not the desktop's: a charts' label was made to
// hold "12:34" at the width of a Helvetica-metric sans 10 pixels high, which
// a desktop's wider font overflows.
#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <string>
#include <vector>

#include "Font.h"
#include "FontAccess.h"
#include "FontChoice.h"
#include "KitFixture.h"
#include "View.h"

namespace {

class Fonts : public KitTest {};

TEST_F(Fonts, TheKitChoosesAHelveticaMetricSansAndItsMonospace)
{
	const struct {
		const BFont* font;
		const char* family;
		int pixels;
		bool bold;
		bool fixed;
	} cases[] = {
		{be_plain_font, "Liberation Sans", 10, false, false},
		{be_bold_font, "Liberation Sans", 12, true, false},
		{be_fixed_font, "Liberation Mono", 12, false, true},
	};
	BFont made; // starts the host application, which loads the fonts
	for (const auto& c : cases) {
		SCOPED_TRACE(c.family);
		QFontInfo drawn(FontAccess::ToQFont(*c.font));
		EXPECT_EQ(drawn.family(), QString(c.family));
		EXPECT_EQ(drawn.pixelSize(), c.pixels);
		EXPECT_EQ(drawn.bold(), c.bold);
		EXPECT_EQ(drawn.fixedPitch(), c.fixed);
		EXPECT_EQ(c.font->Size(), static_cast<float>(c.pixels));
	}
	EXPECT_EQ(made, *be_plain_font) << "a new font is the plain one";
}

TEST_F(Fonts, PlainTextHasTheWidthsTheLayoutWasMadeFor)
{
	// Helvetica's advances: a digit 0.556 of the size, a colon 0.278.
	font_height height;
	be_plain_font->GetHeight(&height);
	EXPECT_NEAR(be_plain_font->StringWidth("0"), 5.56, 0.05);
	EXPECT_NEAR(be_plain_font->StringWidth("12:34"), 25.0, 0.2) << "fits a label 26 pixels wide";
	EXPECT_LE(height.ascent + height.descent, 12.0f);
	EXPECT_GE(height.ascent + height.descent, 10.0f);
	BFont bigger(*be_plain_font);
	bigger.SetSize(20);
	EXPECT_NEAR(bigger.StringWidth("12:34"), 50.0, 0.4) << "widths follow the size";
}

TEST_F(Fonts, TheFirstInstalledFamilyIsChosenElseTheGenericOne)
{
	const std::string sans = kit::choose_font_family({}, "sans-serif");
	ASSERT_FALSE(sans.empty()) << "fontconfig answers for the generic family";
	const struct {
		const char* fault;
		std::vector<std::string> families;
		const char* generic;
		std::string chosen;
	} cases[] = {
		{"the first installed one is passed over", {"Liberation Sans", "Liberation Mono"},
			"sans-serif", "Liberation Sans"},
		{"a family that is not installed is taken for its substitute",
			{"No Such Family 7f3a", "Liberation Mono"}, "sans-serif", "Liberation Mono"},
		{"a family named in other case is missed", {"liberation sans"}, "monospace",
			"liberation sans"},
		{"no installed family gives no font", {"No Such Family 7f3a"}, "sans-serif", sans},
	};
	for (const auto& c : cases)
		EXPECT_EQ(kit::choose_font_family(c.families, c.generic), c.chosen) << c.fault;
}

// Given views with fonts other than the default, each keeps its own and
// measures in it: widths measured once are not answered for another size
// or style.
TEST_F(Fonts, AViewKeepsAFontOfItsOwnAndMeasuresInIt)
{
	BFont large(*be_plain_font);
	large.SetSize(20);
	BFont turned(*be_plain_font);
	turned.SetRotation(90);
	const struct {
		const char* name;
		const BFont* font;
	} cases[] = {
		{"plain", be_plain_font},
		{"plain at 20", &large},
		{"bold", be_bold_font},
		{"fixed", be_fixed_font},
		{"turned", &turned},
	};
	BView plain(BRect(0, 0, 9, 9), nullptr, B_FOLLOW_LEFT_TOP, 0);
	plain.StringWidth("12:34"); // measured first in the default font
	for (const auto& c : cases) {
		SCOPED_TRACE(c.name);
		BView view(BRect(0, 0, 9, 9), nullptr, B_FOLLOW_LEFT_TOP, 0);
		view.SetFont(c.font);
		BFont kept;
		view.GetFont(&kept);
		EXPECT_EQ(kept, *c.font);
		const QFontMetricsF metrics(FontAccess::ToQFont(*c.font));
		EXPECT_FLOAT_EQ(view.StringWidth("12:34"),
			static_cast<float>(metrics.horizontalAdvance(QStringLiteral("12:34"))));
		font_height height;
		view.GetFontHeight(&height);
		EXPECT_FLOAT_EQ(height.ascent, static_cast<float>(metrics.ascent()));
		EXPECT_FLOAT_EQ(height.descent, static_cast<float>(metrics.descent()));
	}
	BFont untouched;
	plain.GetFont(&untouched);
	EXPECT_EQ(untouched, *be_plain_font) << "another view's font is not this one's";
}

} // namespace
