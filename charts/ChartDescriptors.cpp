/*
 * Describes each chart as a constant: its unit, display form, column count, computing function,
 * captions and tip. Compute() runs that function over a log and then adds the fixed captions, if
 * the chart has them. What depends on the unit alone comes from one table, which the unit
 * functions read through row_of().
 */
#include "ChartDescriptors.h"

#include "ChartLabels.h"
#include "ColumnTips.h"

namespace {

struct UnitRow {
	ChartUnit unit;
	const char* name;
	const char* nameOfOne;
	const char* clockSuffix;
	bool spreadsTime;
};
// None stays first: row_of() falls back to row 0 for a unit that has no row.
const UnitRow kUnits[] = {
	{ChartUnit::None, "", "", "", false},
	{ChartUnit::SecondsPerDay, "seconds per day", "seconds per day", " per day", true},
	{ChartUnit::Seconds, "seconds", "seconds", "", true},
	{ChartUnit::Runs, "runs", "run", "", false},
};

const UnitRow& row_of(ChartUnit unit)
{
	for (const UnitRow& row : kUnits) {
		if (row.unit == unit)
			return row;
	}
	return kUnits[0];
}

// A profile's column count is fixed: its compute function takes none.
template<ChartColumns (*Profile)(const LogHistory&)>
ChartColumns profile(const LogHistory& log, int32)
{
	return Profile(log);
}

const char* const kHourCaptions[] = {"00", "01", "02", "03", "04", "05", "06", "07", "08", "09",
	"10", "11", "12", "13", "14", "15", "16", "17", "18", "19", "20", "21", "22", "23"};
const char* const kWeekdayCaptions[] = {"SU", "MO", "TU", "WE", "TH", "FR", "SA"};
const char* const kMonthCaptions[]
	= {"JAN", "FEB", "MAR", "APR", "MAI", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEZ"};
const char* const kRunLengthCaptions[]
	= {"<1m", "<5m", "<15m", "<30m", "<1h", "<2h", "<6h", "<12h", "<1d", "<3d", "<1w", ">1w"};
const char* const kEndCaptions[] = {"crash", "shutdown"};

} // namespace

const char* UnitName(ChartUnit unit)
{
	return row_of(unit).name;
}

const char* UnitNameOfOne(ChartUnit unit)
{
	return row_of(unit).nameOfOne;
}

const char* ClockSuffix(ChartUnit unit)
{
	return row_of(unit).clockSuffix;
}

// Matches the plural name only, so "runs" is found but "run" is not; on false, *unit is left
// unchanged.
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

bool SpreadsTime(ChartUnit unit)
{
	return row_of(unit).spreadsTime;
}

ChartColumns ChartDescriptor::Compute(const LogHistory& log, int32 count) const
{
	ChartColumns result = compute(log, count);
	// The caption array carries no length, so it must hold at least one caption per value: seven
	// values take SU to SA. With null, the captions stay as the function returned them.
	if (captions != nullptr)
		result.captions.assign(captions, captions + result.values.size());
	return result;
}

// A chart of fixed width has a null counting function and gives its number of columns, here 7; the
// others name a counting function and give 0.
const ChartDescriptor kHoursPerWeekdayChart{ChartUnit::SecondsPerDay, DISP_HOURS_MINUTES, nullptr,
	7, profile<WeekdayProfile>, kWeekdayCaptions, WeekdayTip};
const ChartDescriptor kHoursPerMonthChart{ChartUnit::SecondsPerDay, DISP_HOURS_MINUTES, nullptr, 12,
	profile<MonthProfile>, kMonthCaptions, MonthOfYearTip};
const ChartDescriptor kShutdownReasonsChart{ChartUnit::Runs, DISP_NUMBER, nullptr,
	kShutdownColumnCount, profile<ShutdownReasons>, kEndCaptions, EndKindTip};
const ChartDescriptor kMinutesPerHourChart{ChartUnit::SecondsPerDay, DISP_MINUTES_SECONDS, nullptr,
	24, profile<HourProfile>, kHourCaptions, HourOfDayTip};
const ChartDescriptor kRunLengthsChart{ChartUnit::Runs, DISP_NUMBER, nullptr, 12,
	profile<RunLengths>, kRunLengthCaptions, RunLengthTip};
const ChartDescriptor kDayTimelineChart{ChartUnit::Seconds, DISP_HOURS_MINUTES, DayColumnCount, 0,
	DayTimeline, nullptr, DayColumnTip};
const ChartDescriptor kWeekTimelineChart{ChartUnit::Seconds, DISP_HOURS_MINUTES, WeekColumnCount, 0,
	WeekTimeline, nullptr, WeekColumnTip};
const ChartDescriptor kMonthTimelineChart{ChartUnit::Seconds, DISP_HOURS_MINUTES, MonthColumnCount,
	0, MonthTimeline, nullptr, MonthColumnTip};
// profile drops the count handed to Compute(), so KernelCrashes alone settles how many columns
// come back, unlike the timelines, which receive the count.
const ChartDescriptor kKernelCrashesChart{ChartUnit::Runs, DISP_NUMBER, KernelColumnCount, 0,
	profile<KernelCrashes>, nullptr, KernelCrashTip, true};
