// Boots whose times cannot be true: a machine without a clock battery boots
// in 1970 until its clock is set, and a clock set wrong stamps the future.
// Imported, one such boot would stretch every figure over decades.
#pragma once

#include <string>

#include "Boot.h"

// No real boot of a machine this program runs on starts before
// 1980-01-01 00:00:00 UTC.
constexpr int64 kEarliestBoot = 315532800;

// Moves the boots that start before kEarliestBoot or start or end after now
// from boots to refused, each with the reason in words.
struct RefusedBoot {
	Boot boot;
	std::string reason;
};
void LeaveOutImpossibleBoots(BootList* boots, int64 now, std::vector<RefusedBoot>* refused);
