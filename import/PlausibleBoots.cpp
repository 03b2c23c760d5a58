/*
 * Filters the list in place while copying each refused boot, with its reason, to a second list.
 */
#include "PlausibleBoots.h"

#include <algorithm>

void LeaveOutImpossibleBoots(BootList* boots, int64 now, std::vector<RefusedBoot>* refused)
{
	// remove_if applies this exactly once to each boot, so none is refused twice.
	auto impossible = [&](const Boot& boot) {
		const char* reason = nullptr;
		if (boot.start < kEarliestBoot)
			reason = "it starts before 1980, when the clock was not set yet";
		else if (boot.start > now || boot.end > now)
			reason = "it lies after the present, when the clock was set wrong";
		if (reason != nullptr)
			refused->push_back({boot, reason});
		return reason != nullptr;
	};
	boots->erase(std::remove_if(boots->begin(), boots->end(), impossible), boots->end());
}
