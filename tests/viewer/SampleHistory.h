// Two years of a desktop computer's log, ending at a fixed present: most
// days a few hours of work, evenings now and then, free weekends, a crash
// in about every fifteenth run, and a few runs of a week or more. A fixed
// sequence, so that every use of it sees the same log.
#pragma once

#include <ctime>
#include <vector>

#include "TempDir.h"
#include "myLogfile.h"

namespace sample_history {

constexpr time_t kPresent = 1782381600; // Thursday 2026-06-25 10:00:00 UTC
constexpr int kDays = 730;

inline std::vector<RecordSpec> Records()
{
	std::vector<RecordSpec> records;
	uint32 seed = 20260625;
	auto next = [&seed](uint32 range) {
		seed = seed * 1103515245u + 12345u;
		return (seed >> 16) % range;
	};
	auto run = [&records, &next](time_t start, time_t length) {
		records.push_back({static_cast<int32>(start), LOG_START});
		records.push_back(
			{static_cast<int32>(start + length), next(15) == 0 ? LOG_CRASH : LOG_SHUTDOWN});
	};
	const time_t firstMidnight = kPresent - 10 * 3600 - kDays * 86400;
	for (int day = 0; day < kDays; day++) {
		const time_t midnight = firstMidnight + day * 86400;
		if (day % 181 == 60) {
			// Left running: a download, a render, a holiday.
			run(midnight + 9 * 3600, (7 + next(3)) * 86400 + next(86400));
			day += 9;
			continue;
		}
		const bool weekend = (day + 4) % 7 >= 5; // the first day is a Thursday
		if (weekend && next(3) != 0)
			continue;
		if (!weekend && next(12) == 0)
			continue; // ill, away
		const time_t start = midnight + (weekend ? 14 : 8) * 3600 + next(90) * 60;
		run(start, (weekend ? 1 : 4) * 3600 + next(4 * 3600));
		if (next(4) == 0)
			run(midnight + 19 * 3600 + next(60) * 60, 3600 + next(2 * 3600));
	}
	// In progress since this morning.
	records.push_back({static_cast<int32>(kPresent - 2 * 3600 - 1500), LOG_START});
	return records;
}

} // namespace sample_history
