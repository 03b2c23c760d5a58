#include "Font.h"

#include <QFontMetricsF>
#include <QString>
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "FontAccess.h"
#include "FontChoice.h"
#include "HostApplication.h"

namespace {

// The layout of the charts (a label as high as the font's ascent and
// descent, as wide as its column) was made for a narrow Helvetica-metric
// sans drawn 10 pixels high, a bold one of 12 and a 12-pixel monospace. Any
// of these families has those metrics; the first one installed is taken.
const std::vector<std::string> kSansFamilies = {"Liberation Sans", "Nimbus Sans", "Nimbus Sans L",
	"TeX Gyre Heros", "Arimo", "Arial", "Helvetica"};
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

// Enough for every label of a chart; a full cache starts again.
constexpr size_t kMaxCachedWidths = 16384;

struct FaceKey {
	bool fixed;
	bool bold;
	int pixels;
	bool operator==(const FaceKey&) const = default;
};

std::vector<std::pair<FaceKey, std::unique_ptr<HostFace>>>& host_faces()
{
	static std::vector<std::pair<FaceKey, std::unique_ptr<HostFace>>> faces;
	return faces;
}

QFont kit_font(const std::string& family, QFont::StyleHint hint)
{
	QFont font(QString::fromStdString(family));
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

FontAccess::KitFamilies FontAccess::ChooseKitFamilies()
{
	return {kit::choose_font_family(kSansFamilies, "sans-serif"),
		kit::choose_font_family(kMonoFamilies, "monospace")};
}

void FontAccess::LoadKitFonts(const KitFamilies& families)
{
	QFont sans = kit_font(families.sans, QFont::SansSerif);
	host_font(false, false) = sans;
	sans.setBold(true);
	host_font(false, true) = sans;
	host_font(true, false) = kit_font(families.mono, QFont::Monospace);
	host_faces().clear();
}

const QFont& FontAccess::ToQFont(const BFont& font)
{
	return Face(font).font;
}

HostFace& FontAccess::Face(const BFont& font)
{
	// In the screen's logical pixels, which Qt scales with the screen.
	const FaceKey key{font.fFixed, font.fBold,
		std::max(1, static_cast<int>(std::lround(font.fSize)))};
	auto& faces = host_faces();
	for (auto& [known, face] : faces) {
		if (known == key)
			return *face;
	}
	// be_plain_font may be measured before anything made the host.
	kit::ensure_host_application();
	QFont host = host_font(key.fixed, key.bold);
	host.setPixelSize(key.pixels);
	faces.emplace_back(key, std::make_unique<HostFace>(host));
	return *faces.back().second;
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
	if (height != nullptr)
		*height = FontAccess::Face(*this).height;
}

float BFont::StringWidth(const char* string) const
{
	if (string == nullptr)
		return 0;
	HostFace& face = FontAccess::Face(*this);
	auto found = face.widths.find(string);
	if (found != face.widths.end())
		return found->second;
	if (face.widths.size() >= kMaxCachedWidths)
		face.widths.clear();
	const auto width
		= static_cast<float>(face.metrics.horizontalAdvance(QString::fromUtf8(string)));
	face.widths.emplace(string, width);
	return width;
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
