// A past boot as a source of history knows it: when the machine started,
// the last time the source saw it running, and whether it shut down cleanly.
#pragma once

#include <SupportDefs.h>
#include <vector>

enum class BootSource { Journal, Wtmp, Both };

struct Boot {
	int64 start = 0; // seconds since 1970
	int64 end = 0;   // a clean shutdown, or the last sign of life
	bool clean = false;
	BootSource source = BootSource::Journal;

	bool operator==(const Boot&) const = default;
};

using BootList = std::vector<Boot>;
