// The chart functions of a loaded test log, read against the test's fixed
// present (time(), FixedTime.h) at the moment of the call.
#pragma once

#include <ctime>

#include "ChartValues.h"
#include "LogHistory.h"
#include "myLogfile.h"

namespace {

// Each call builds a new history from the log and the clock. A count and the timeline drawn with
// it, as in DayTimeline(log, DayColumnCount(log)), come from two separate histories, so they agree
// only while the same fixed present stays in force.
inline LogHistory AtPresent(const myLogfile& log)
{
	return LogHistory::Of(log, time(nullptr));
}

// The wrapper bears the name of the function it calls. The leading :: picks the one declared in
// the global namespace, which takes a LogHistory. Names in the unnamed namespace are local to each
// including test, so maybe_unused quiets warnings for wrappers a test doesn't call.
#define UPTRAQ_OF_LOADED_LOG(name)                                                                 \
	[[maybe_unused]] ChartColumns name(const myLogfile& log)                                       \
	{                                                                                              \
		return ::name(AtPresent(log));                                                             \
	}
// HourProfile(log) becomes ::HourProfile(AtPresent(log)). Charts that also need a column count
// have their own macro below.
UPTRAQ_OF_LOADED_LOG(HourProfile)
UPTRAQ_OF_LOADED_LOG(WeekdayProfile)
UPTRAQ_OF_LOADED_LOG(MonthProfile)
UPTRAQ_OF_LOADED_LOG(RunLengths)
UPTRAQ_OF_LOADED_LOG(ShutdownReasons)
#undef UPTRAQ_OF_LOADED_LOG

#define UPTRAQ_COUNT_OF_LOADED_LOG(name)                                                           \
	[[maybe_unused]] int32 name(const myLogfile& log)                                              \
	{                                                                                              \
		return ::name(AtPresent(log));                                                             \
	}
UPTRAQ_COUNT_OF_LOADED_LOG(DayColumnCount)
UPTRAQ_COUNT_OF_LOADED_LOG(WeekColumnCount)
UPTRAQ_COUNT_OF_LOADED_LOG(MonthColumnCount)
#undef UPTRAQ_COUNT_OF_LOADED_LOG

#define UPTRAQ_TIMELINE_OF_LOADED_LOG(name)                                                        \
	[[maybe_unused]] ChartColumns name(const myLogfile& log, int32 columns)                        \
	{                                                                                              \
		return ::name(AtPresent(log), columns);                                                    \
	}
UPTRAQ_TIMELINE_OF_LOADED_LOG(DayTimeline)
UPTRAQ_TIMELINE_OF_LOADED_LOG(WeekTimeline)
UPTRAQ_TIMELINE_OF_LOADED_LOG(MonthTimeline)
#undef UPTRAQ_TIMELINE_OF_LOADED_LOG

} // namespace
