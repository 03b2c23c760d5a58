// Fonts: family, size and rotation. Text is measured and drawn with the
// host's font engine.
#pragma once

#include "SupportDefs.h"

struct font_height {
	float ascent;
	float descent;
	float leading;
};

// Masks for BView::SetFont: which attributes of the given font apply.
enum : uint32 {
	B_FONT_FAMILY_AND_STYLE = 0x1,
	B_FONT_SIZE = 0x2,
	B_FONT_SHEAR = 0x4,
	B_FONT_ROTATION = 0x8,
	B_FONT_ALL = 0xff,
};

class BFont {
public:
	// The default font: the plain font, not rotated. The first one made
	// starts the host application, which knows the desktop's fonts.
	BFont();
	BFont(const BFont& font) = default;
	BFont& operator=(const BFont& font) = default;

	void SetSize(float size);
	float Size() const { return fSize; }
	// Degrees, counter-clockwise: at 90 text reads from bottom to top.
	void SetRotation(float degrees);
	float Rotation() const { return fRotation; }
	bool IsFixed() const { return fFixed; }

	void GetHeight(font_height* height) const;
	float StringWidth(const char* string) const;

	// Takes the attributes of font that mask names.
	void Apply(const BFont& font, uint32 mask);

	bool operator==(const BFont& other) const;

private:
	friend struct FontAccess;
	struct DesktopTag {};
	BFont(DesktopTag, bool fixed, bool bold) : fFixed(fixed), fBold(bold) {}

	bool fFixed = false;
	bool fBold = false;
	float fSize = 10.0f;
	float fRotation = 0.0f;
};

// The plain, bold and fixed-width fonts of the desktop.
extern const BFont* be_plain_font;
extern const BFont* be_bold_font;
extern const BFont* be_fixed_font;
