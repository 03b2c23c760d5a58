/*
 * Builds viewer windows from the slot table and turns them into readings for the report. One table
 * maps a window's kind to its role and unit: the constructor uses the role to choose which windows
 * to create, and Readings looks the unit up again by kind. The object owns its windows until it is
 * destroyed.
 */
#include "ReportWindows.h"

#include <Window.h>

#include "KobboDefs.h"
#include "WindowReader.h"
#include "WindowSlots.h"

namespace {

struct KindRole {
	int32 kind;
	WindowRole role;
	const char* unit;
};

const KindRole kKindRoles[] = {
	{KIND_SHUTDOWN_REASONS, WindowRole::ShutdownReasons, "runs"},
	{KIND_MINUTES_DAY, WindowRole::Chart, "seconds per day"},
	{KIND_HOURS_WEEK, WindowRole::Chart, "seconds per day"},
	{KIND_HOURS_YEAR, WindowRole::Chart, "seconds per day"},
	{KIND_LOGFILE, WindowRole::List, ""},
	{KIND_AVERAGE_RUNTIME, WindowRole::Chart, "runs"},
	{KIND_ENDLESS_DAY, WindowRole::Timeline, "seconds"},
	{KIND_ENDLESS_WEEK, WindowRole::Timeline, "seconds"},
	{KIND_ENDLESS_MONTH, WindowRole::Timeline, "seconds"},
};

const KindRole& role_of(int32 kind)
{
	// Built on the first call, so its kind stays that of the first call; the callers here read
	// only role and unit.
	static const KindRole other = {kind, WindowRole::Other, ""};
	for (const KindRole& entry : kKindRoles) {
		if (entry.kind == kind)
			return entry;
	}
	return other;
}

} // namespace

WindowRole RoleOfKind(int32 kind)
{
	return role_of(kind).role;
}

ReportWindows::ReportWindows(myLogfile* log, const std::function<bool(WindowRole role)>& wanted)
{
	for (int32 slot = 0; slot < kWindowSlotCount; slot++) {
		const SlotSpec& entry = kSlotTable[slot];
		const WindowRole role = RoleOfKind(entry.kind);
		if (wanted(role))
			fWindows.push_back({slot, entry.kind, role, entry.create(entry.defaultFrame, log)});
	}
}

ReportWindows::~ReportWindows()
{
	for (const BuiltWindow& built : fWindows)
		delete built.window;
}

std::vector<WindowReading> ReportWindows::Readings() const
{
	std::vector<WindowReading> readings;
	for (const BuiltWindow& built : fWindows) {
		readings.push_back(ReadWindow(built.window, built.slot, built.kind, built.role));
		readings.back().unit = role_of(built.kind).unit;
	}
	return readings;
}
