/*
 * Appends up to two independent suffixes to the slot's title.
 */
#include "WindowTitle.h"

#include "AwakeHistory.h"
#include "WindowSlots.h"

std::string WindowTitle(const SlotSpec& slot, bool awakeCharts, const std::string& otherLog)
{
	std::string title = slot.title;
	// A slot failing SpreadsTime stays unmarked even with awakeCharts set.
	if (awakeCharts && SpreadsTime(slot))
		title += ", awake";
	if (!otherLog.empty())
		title += " \u2014 " + otherLog;
	return title;
}
