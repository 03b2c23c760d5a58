#include "Font.h"

#include <QFontMetricsF>
#include <QString>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "FontAccess.h"
#include "FontChoice.h"
#include "HostApplication.h"

namespace {

// The layout of the charts (a label as high as the font's ascent and
// descent, as wide as its column) was made for a narrow Helvetica-metric
// sans drawn 10 pixels high, a bold one of 12 and a 12-pixel monospace. Any
// of these families has those metrics; the first one installed is taken.
const std::vector<std::string> kSansFamilies
	= {"Liberation Sans", "Nimbus Sans", "Nimbus Sans L", "TeX Gyre Heros", "Arimo", "Arial",
		"Helvetica"};
const std::vector<std::string> kMonoFamilies = {"Liberation Mono", "Nimbus Mono PS",
	"Nimbus Mono L", "TeX Gyre Cursor", "Cousine", "Courier New", "Courier"};
constexpr float kPlainSize = 10;
constexpr float kBoldSize = 12;
constexpr float kFixedSize = 12;

QFont& host_font(bool fixed, bool bold)
{
	static QFont plain, boldFont, fixedFont;
	if (fixed)
		return fixedFont;
	return bold ? boldFont : plain;
}

QFont kit_font(const std::vector<std::string>& families, const char* generic,
	QFont::StyleHint hint)
{
	QFont font(QString::fromStdString(kit::choose_font_family(families, generic)));
	font.setStyleHint(hint);
	// The family's own advances, not widths rounded to whole pixels: the
	// labels were measured to fit with them.
	font.setHintingPreference(QFont::PreferVerticalHinting);
	return font;
}

} // namespace

// Filled when the host application starts.
BFont FontAccess::sPlain(BFont::KitTag(), false, false, kPlainSize);
BFont FontAccess::sBold(BFont::KitTag(), false, true, kBoldSize);
BFont FontAccess::sFixed(BFont::KitTag(), true, false, kFixedSize);

const BFont* be_plain_font = &FontAccess::sPlain;
const BFont* be_bold_font = &FontAccess::sBold;
const BFont* be_fixed_font = &FontAccess::sFixed;

void FontAccess::LoadKitFonts()
{
	QFont sans = kit_font(kSansFamilies, "sans-serif", QFont::SansSerif);
	host_font(false, false) = sans;
	sans.setBold(true);
	host_font(false, true) = sans;
	host_font(true, false) = kit_font(kMonoFamilies, "monospace", QFont::Monospace);
}

QFont FontAccess::ToQFont(const BFont& font)
{
	// be_plain_font may be measured before anything made the host.
	kit::ensure_host_application();
	QFont host = host_font(font.fFixed, font.fBold);
	// In the screen's logical pixels, which Qt scales with the screen.
	host.setPixelSize(std::max(1, static_cast<int>(std::lround(font.fSize))));
	return host;
}

BFont::BFont()
{
	kit::ensure_host_application();
	*this = *be_plain_font;
}

void BFont::SetSize(float size)
{
	fSize = size;
}

void BFont::SetRotation(float degrees)
{
	fRotation = degrees;
}

void BFont::GetHeight(font_height* height) const
{
	if (height == nullptr)
		return;
	QFontMetricsF metrics(FontAccess::ToQFont(*this));
	height->ascent = static_cast<float>(metrics.ascent());
	height->descent = static_cast<float>(metrics.descent());
	height->leading = static_cast<float>(metrics.leading());
}

float BFont::StringWidth(const char* string) const
{
	if (string == nullptr)
		return 0;
	QFontMetricsF metrics(FontAccess::ToQFont(*this));
	return static_cast<float>(metrics.horizontalAdvance(QString::fromUtf8(string)));
}

void BFont::Apply(const BFont& font, uint32 mask)
{
	if (mask & B_FONT_FAMILY_AND_STYLE) {
		fFixed = font.fFixed;
		fBold = font.fBold;
	}
	if (mask & B_FONT_SIZE)
		fSize = font.fSize;
	if (mask & B_FONT_ROTATION)
		fRotation = font.fRotation;
}

bool BFont::operator==(const BFont& other) const
{
	return fFixed == other.fFixed && fBold == other.fBold && fSize == other.fSize
		&& fRotation == other.fRotation;
}
