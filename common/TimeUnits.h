// The lengths of time in seconds that every part of the program counts
// with: a minute, an hour, a UTC day and a week of them. A local calendar
// day can be an hour shorter or longer (LocalTime.h).
#pragma once

#include <SupportDefs.h>

inline constexpr int64 kSecondsPerMinute = 60;
inline constexpr int64 kSecondsPerHour = 60 * kSecondsPerMinute;
inline constexpr int64 kSecondsPerDay = 24 * kSecondsPerHour;
inline constexpr int64 kSecondsPerWeek = 7 * kSecondsPerDay;
