// Between BFont and the host's fonts. Kit-internal.
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <string>
#include <unordered_map>

#include "Font.h"

// One host font at one whole pixel size, with what has been measured in it:
// shaping a text is costly, and a chart measures the same few texts for
// thousands of labels.
struct HostFace {
	explicit HostFace(const QFont& hostFont) : font(hostFont), metrics(hostFont)
	{
		height.ascent = static_cast<float>(metrics.ascent());
		height.descent = static_cast<float>(metrics.descent());
		height.leading = static_cast<float>(metrics.leading());
	}

	QFont font;
	QFontMetricsF metrics;
	font_height height;
	std::unordered_map<std::string, float> widths;
};

struct FontAccess {
	// The installed families the kit's fonts are drawn with.
	struct KitFamilies {
		std::string sans;
		std::string mono;
	};
	// Asks fontconfig only: may run on any thread, before the host exists.
	static KitFamilies ChooseKitFamilies();
	// Makes the host fonts of be_plain_font, be_bold_font and be_fixed_font.
	static void LoadKitFonts(const KitFamilies& families);
	// The host font for font, not rotated (rotation is applied when drawing).
	static const QFont& ToQFont(const BFont& font);
	// That font with its measurements.
	static HostFace& Face(const BFont& font);

	static BFont sPlain;
	static BFont sBold;
	static BFont sFixed;
};
