// Between BFont and the host's fonts. Kit-internal.
#pragma once

#include <QFont>

#include "Font.h"

struct FontAccess {
	// Finds the host fonts of be_plain_font, be_bold_font and be_fixed_font.
	static void LoadKitFonts();
	// The host font for font, not rotated (rotation is applied when drawing).
	static QFont ToQFont(const BFont& font);

	static BFont sPlain;
	static BFont sBold;
	static BFont sFixed;
};
