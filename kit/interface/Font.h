// Fonts: family, size and rotation. Text is measured and drawn with the
// host's font engine. Sizes are in pixels (one point is one pixel), whole
// ones: a fraction is rounded.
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
	// starts the host application, which finds the kit's fonts.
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
	struct KitTag {};
	BFont(KitTag, bool fixed, bool bold, float size) : fFixed(fixed), fBold(bold), fSize(size) {}

	bool fFixed = false;
	bool fBold = false;
	float fSize = 10.0f;
	float fRotation = 0.0f;
};

// The kit's own fonts, the same on every desktop: a Helvetica-metric sans
// (Liberation Sans, else another family with its metrics) plain at 10
// pixels and bold at 12, and the matching monospace (Liberation Mono) at 12.
// Where no such family is installed, the desktop's sans-serif and monospace
// families stand in at the same sizes. Qt scales all of them, as it scales
// window frames, on a screen whose scale factor is above 1.
extern const BFont* be_plain_font;
extern const BFont* be_bold_font;
extern const BFont* be_fixed_font;
