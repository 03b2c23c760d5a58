#include "ChartSlots.h"

#include "ChartLabels.h"
#include "ColumnTips.h"

#define UPTRAQ_CHART_ROW(...) UPTRAQ_CHART_SLOT(__VA_ARGS__),
const ChartSlot kChartSlots[kWindowSlotCount] = {UPTRAQ_WINDOW_LIST(UPTRAQ_CHART_ROW)};
#undef UPTRAQ_CHART_ROW

namespace {

struct UnitRow {
	ChartUnit unit;
	const char* name;
};
const UnitRow kUnits[] = {
	{ChartUnit::None, ""},
	{ChartUnit::SecondsPerDay, "seconds per day"},
	{ChartUnit::Seconds, "seconds"},
	{ChartUnit::Runs, "runs"},
};

} // namespace

const char* UnitName(ChartUnit unit)
{
	for (const UnitRow& row : kUnits) {
		if (row.unit == unit)
			return row.name;
	}
	return "";
}

bool UnitOfName(const std::string& name, ChartUnit* unit)
{
	for (const UnitRow& row : kUnits) {
		if (name == row.name) {
			*unit = row.unit;
			return true;
		}
	}
	return false;
}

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
