/*
 * Moves rectangles by shifting both edges of an axis by the same amount, and combines them edge by
 * edge without checking that they are valid.
 */
#include "Rect.h"

#include <algorithm>

const BPoint B_ORIGIN(0, 0);

BRect& BRect::OffsetTo(BPoint point)
{
	// The far edges move first, while left and top still hold the old corner the shift is measured
	// from.
	right += point.x - left;
	bottom += point.y - top;
	left = point.x;
	top = point.y;
	return *this;
}

BRect& BRect::OffsetBy(float dx, float dy)
{
	left += dx;
	right += dx;
	top += dy;
	bottom += dy;
	return *this;
}

BRect BRect::OffsetToCopy(BPoint point) const
{
	BRect copy = *this;
	return copy.OffsetTo(point);
}

bool BRect::Intersects(const BRect& other) const
{
	return IsValid() && other.IsValid() && left <= other.right && other.left <= right
		&& top <= other.bottom && other.top <= bottom;
}

BRect BRect::operator&(const BRect& other) const
{
	// Rectangles apart give crossed edges: 0 to 9 with 20 to 29 gives 20 to 9, which IsValid()
	// rejects.
	return BRect(std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
		std::min(bottom, other.bottom));
}

BRect BRect::operator|(const BRect& other) const
{
	return BRect(std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
		std::max(bottom, other.bottom));
}
