// The side part of a BView: what few views have. Kit-internal.
#pragma once

#include <string>
#include <vector>

#include "View.h"

struct BView::Extra {
	std::string name;
	std::string toolTip;
	BPoint scroll;
	std::vector<BView*> children;

	// For painting and hit-testing many children: when their left edges
	// never decrease in the order they were added (a chart's columns),
	// reach[i] is the rightmost right edge of children 0 to i, so the
	// children that meet a span are found by binary search. Rebuilt when
	// needed after a child moved, came or went.
	enum class Order : uint8 { Unknown, ByLeft, Unsorted };
	Order order = Order::Unknown;
	std::vector<float> reach;
};
