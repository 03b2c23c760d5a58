#include "Font.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QString>

#include "FontAccess.h"
#include "HostApplication.h"

namespace {

QFont& host_font(bool fixed, bool bold)
{
	static QFont plain, boldFont, fixedFont;
	if (fixed)
		return fixedFont;
	return bold ? boldFont : plain;
}

float size_of(const QFont& font)
{
	return font.pointSizeF() > 0 ? static_cast<float>(font.pointSizeF())
								 : static_cast<float>(font.pixelSize());
}

} // namespace

// Filled from the desktop when the host application starts.
BFont FontAccess::sPlain(BFont::DesktopTag(), false, false);
BFont FontAccess::sBold(BFont::DesktopTag(), false, true);
BFont FontAccess::sFixed(BFont::DesktopTag(), true, false);

const BFont* be_plain_font = &FontAccess::sPlain;
const BFont* be_bold_font = &FontAccess::sBold;
const BFont* be_fixed_font = &FontAccess::sFixed;

void FontAccess::LoadDesktopFonts()
{
	QFont plain = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
	QFont bold = plain;
	bold.setBold(true);
	QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
	host_font(false, false) = plain;
	host_font(false, true) = bold;
	host_font(true, false) = fixed;
	sPlain.fSize = size_of(plain);
	sBold.fSize = size_of(bold);
	sFixed.fSize = size_of(fixed);
}

QFont FontAccess::ToQFont(const BFont& font)
{
	QFont host = host_font(font.fFixed, font.fBold);
	if (font.fSize > 0)
		host.setPointSizeF(font.fSize);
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
