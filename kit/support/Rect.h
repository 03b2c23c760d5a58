// Points and rectangles in float coordinates. Rectangle edges are inclusive:
// a rectangle from 0 to 99 covers 100 pixels.
#pragma once

#include "SupportDefs.h"

// A plain pair of coordinates; comparison is exact, with no tolerance for float rounding.
class BPoint {
public:
	float x = 0;
	float y = 0;

	constexpr BPoint() = default;
	constexpr BPoint(float x, float y) : x(x), y(y) {}

	constexpr bool operator==(const BPoint& other) const { return x == other.x && y == other.y; }
	constexpr bool operator!=(const BPoint& other) const { return !(*this == other); }
};

extern const BPoint B_ORIGIN;

class BRect {
public:
	// The default edges, 0 to -1, make an empty rectangle that IsValid() rejects; with inclusive
	// edges, 0 to 0 would already cover one pixel.
	float left = 0;
	float top = 0;
	float right = -1;
	float bottom = -1;

	constexpr BRect() = default;
	constexpr BRect(float left, float top, float right, float bottom)
		: left(left),
		  top(top),
		  right(right),
		  bottom(bottom)
	{
	}
	constexpr BRect(BPoint leftTop, BPoint rightBottom)
		: left(leftTop.x),
		  top(leftTop.y),
		  right(rightBottom.x),
		  bottom(rightBottom.y)
	{
	}

	// The distance between the edges, one less than the pixels covered: 0 to 99 gives 99, and a
	// single pixel gives 0.
	constexpr float Width() const { return right - left; }
	constexpr float Height() const { return bottom - top; }
	constexpr BPoint LeftTop() const { return BPoint(left, top); }
	constexpr BPoint RightBottom() const { return BPoint(right, bottom); }
	constexpr bool IsValid() const { return left <= right && top <= bottom; }

	// Moves the rectangle so that its left-top corner is at point.
	BRect& OffsetTo(BPoint point);
	BRect& OffsetTo(float x, float y) { return OffsetTo(BPoint(x, y)); }
	BRect& OffsetBy(float dx, float dy);
	BRect OffsetToCopy(BPoint point) const;

	// Touching counts, as edges are inclusive: 0 to 9 and 9 to 20 intersect. False when either
	// rectangle is invalid.
	bool Intersects(const BRect& other) const;
	// The common part; it is invalid when the two do not overlap.
	BRect operator&(const BRect& other) const;
	BRect operator|(const BRect& other) const;

	constexpr bool operator==(const BRect& other) const
	{
		return left == other.left && top == other.top && right == other.right
			&& bottom == other.bottom;
	}
	constexpr bool operator!=(const BRect& other) const { return !(*this == other); }
};
