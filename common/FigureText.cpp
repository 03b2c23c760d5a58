/*
 * Writes lengths of time and shares as text, splitting seconds by division and remainder so that
 * each unit is taken from what the larger one leaves.
 */
#include "FigureText.h"

#include <cstdio>

#include "TimeUnits.h"

std::string DurationText(int64 seconds)
{
	if (seconds < 0)
		seconds = 0;
	const int64 days = seconds / kSecondsPerDay;
	const int64 rest = seconds % kSecondsPerDay;
	char text[64];
	// Hours are padded only after a day count: 90061 s gives "1d 01:01:01", 3661 s gives
	// "1:01:01".
	if (days > 0)
		snprintf(text, sizeof text, "%lldd %02lld:%02lld:%02lld", static_cast<long long>(days),
			static_cast<long long>(rest / kSecondsPerHour),
			static_cast<long long>(rest % kSecondsPerHour / kSecondsPerMinute),
			static_cast<long long>(rest % kSecondsPerMinute));
	else
		snprintf(text, sizeof text, "%lld:%02lld:%02lld",
			static_cast<long long>(rest / kSecondsPerHour),
			static_cast<long long>(rest % kSecondsPerHour / kSecondsPerMinute),
			static_cast<long long>(rest % kSecondsPerMinute));
	return text;
}

std::string SpokenDuration(int64 seconds)
{
	if (seconds < 0)
		seconds = 0;
	const int64 hours = seconds / kSecondsPerHour;
	const int64 minutes = seconds % kSecondsPerHour / kSecondsPerMinute;
	// The smaller unit only where it is not 0.
	auto then = [](int64 value, const char* unit) {
		return value > 0 ? " " + std::to_string(value) + " " + unit : std::string();
	};
	// At most two units, cut and not rounded: 7199 s gives "1 h 59 min", its last 59 s dropped.
	if (hours > 0)
		return std::to_string(hours) + " h" + then(minutes, "min");
	if (minutes > 0)
		return std::to_string(minutes) + " min" + then(seconds % kSecondsPerMinute, "s");
	return std::to_string(seconds) + " s";
}

std::string PercentText(double percent)
{
	char text[32];
	// Rounded to two decimals, so 99.996 reads "100.00 %".
	snprintf(text, sizeof text, "%.2f %%", percent);
	return text;
}
