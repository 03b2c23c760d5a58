/*
 * Builds the slot table from the window list and finds its rows by kind, the first match winning.
 */
#include "ChartSlots.h"

// The closing comma separates the rows in the array's initializer.
#define UPTRAQ_CHART_ROW(...) UPTRAQ_CHART_SLOT(__VA_ARGS__),
const ChartSlot kChartSlots[kWindowSlotCount] = {UPTRAQ_WINDOW_LIST(UPTRAQ_CHART_ROW)};
#undef UPTRAQ_CHART_ROW

int32 SlotOfKind(int32 kind)
{
	for (int32 k = 0; k < kWindowSlotCount; k++) {
		if (kChartSlots[k].kind == kind)
			return k;
	}
	return -1;
}

const ChartSlot* ChartSlotOfKind(int32 kind)
{
	const int32 slot = SlotOfKind(kind);
	return slot >= 0 ? &kChartSlots[slot] : nullptr;
}
