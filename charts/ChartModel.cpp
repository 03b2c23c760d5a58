/*
 * Computes what a slot's window shows and turns chart columns into readings with quotients and
 * label texts. ReadSlot takes a chart's columns from ComputeSlot and hands them to ReadChart,
 * which fills them in after the row's texts from reading_of_row. Slot numbers index kChartSlots
 * directly, so they must lie from 0 to kWindowSlotCount - 1.
 */
#include "ChartModel.h"

#include "ChartLabels.h"
#include "LogHistory.h"
#include "SummaryLines.h"
#include "UptimeSummary.h"

SlotContent ComputeSlot(const ChartSlot& slot, const LogHistory& log)
{
	SlotContent content;
	if (slot.role == SlotRole::Summary) {
		content.lines = SummaryLines(SummaryRows(SummarizeLog(log)));
	} else if (slot.chart != nullptr && slot.role == SlotRole::Chart
		&& slot.chart->countColumns != nullptr) {
		// A chart whose columns the log tells (the crashes per kernel) has
		// as many as it computes: one walk of the log, not two.
		content.columns = slot.chart->Compute(log, 0);
	} else if (slot.chart != nullptr) {
		// A timeline without a first start counts -1, which leaves the content without columns.
		const int32 count = slot.ColumnCount(log);
		if (count > 0)
			content.columns = slot.chart->Compute(log, count);
	}
	return content;
}

bool ReadsBootFacts(const ChartSlot& slot)
{
	return slot.chart != nullptr && slot.chart->readsBootFacts;
}

namespace {

WindowReading reading_of_row(int32 slot)
{
	const ChartSlot& row = kChartSlots[slot];
	WindowReading reading;
	reading.slot = slot;
	reading.kind = row.kind;
	reading.role = row.role;
	reading.title = row.title;
	reading.unit = row.Unit();
	reading.displayMode = row.chart != nullptr ? row.chart->displayMode : 0;
	return reading;
}

} // namespace

WindowReading ReadChart(int32 slot, const ChartColumns& columns)
{
	WindowReading reading = reading_of_row(slot);
	const size_t count = columns.values.size();
	// The lists beside values are optional: one shorter than values is ignored whole, so no index
	// passes its end. RunLengths fills no divisors, for example, and its columns divide by 1.
	const bool divided = columns.divisors.size() >= count;
	const bool captioned = columns.captions.size() >= count;
	const bool dated = columns.days.size() >= count;
	const bool booted = columns.boots.size() >= count;
	reading.columns.resize(count);
	for (size_t i = 0; i < count; i++) {
		ColumnReading& column = reading.columns[i];
		column.value = static_cast<int32>(columns.values[i]);
		const int32 divisor = divided ? static_cast<int32>(columns.divisors[i]) : 1;
		column.divisor = divisor != 0 ? divisor : 1;
		// A value of 7200 over a divisor of 3 gives 2400, which DISP_HOURS_MINUTES labels "0:40".
		column.quantity = ColumnQuotient(column.value, column.divisor);
		column.label = LabelText(reading.displayMode, static_cast<uint32>(column.quantity));
		if (captioned)
			column.caption = columns.captions[i];
		if (dated && reading.role == SlotRole::Timeline)
			column.day = columns.days[i];
		if (booted) {
			column.boots = columns.boots[i].boots;
			column.firstBoot = columns.boots[i].firstBoot;
			column.lastBoot = columns.boots[i].lastBoot;
		}
	}
	return reading;
}

WindowReading ReadSlot(int32 slot, const LogHistory& log)
{
	// The log and summary windows return here, before ComputeSlot would work out summary lines
	// that a reading has no place for.
	if (!kChartSlots[slot].IsChart())
		return reading_of_row(slot);
	return ReadChart(slot, ComputeSlot(kChartSlots[slot], log).columns);
}
