/*
 * Holds one process-wide flag and applies it when a window asks for its contents. The three Viewer
 * functions pass their computation to with_choice, which runs it on the log's own history or on an
 * awake history built for that call. The flag and the file are separate: reading the file does not
 * set the flag, and setting the flag writes nothing, so a caller that wants both has to do both.
 */
#include "SleepChoice.h"

#include <FileReplace.h>
#include <RegularFile.h>
#include <atomic>
#include <cstring>

#include "AwakeHistory.h"
#include "LogHistory.h"
#include "Settings.h"

namespace {

const char kChoicesLeaf[] = "Uptraq_choices";
const char kOn[] = "sleep-as-off 1\n";
const char kOff[] = "sleep-as-off 0\n";

std::atomic<bool> gSleepAsOff{false};

// Answers what fn gives of the history slot's chart reads under the choice.
template<typename Fn>
auto with_choice(const ChartSlot& slot, const LogHistory& log, Fn fn)
{
	if (!AwakeCharts(log) || !SpreadsTime(slot))
		return fn(log);
	// The awake history lives only for this call, so fn must answer a result that does not point
	// into it.
	const AwakeHistory awake(log);
	return fn(awake.History());
}

} // namespace

BPath ChoicesPath(bool createDirectory)
{
	const BPath settings = SettingsPath(createDirectory);
	if (settings.Path() == nullptr)
		return BPath();
	// Cutting only the leaf's length off the end keeps the slash, so the new leaf can follow
	// directly.
	const std::string file = settings.Path();
	return BPath(
		(file.substr(0, file.size() - std::strlen(settings.Leaf())) + kChoicesLeaf).c_str());
}

bool ReadSleepAsOff(const char* path)
{
	// One byte more than the line, to tell a longer file.
	char text[sizeof kOn + 1] = {};
	const ssize_t got = kit::read_regular_file(path, text, sizeof kOn);
	// The line is 15 bytes and up to 16 are asked for, so a longer file fails the length test; the
	// zeroed buffer keeps the text terminated for strcmp.
	return got == static_cast<ssize_t>(sizeof kOn - 1) && std::strcmp(text, kOn) == 0;
}

status_t WriteSleepAsOff(const char* path, bool sleepAsOff, std::string* reason)
{
	const char* text = sleepAsOff ? kOn : kOff;
	kit::WriteRules rules;
	rules.kind = kit::WriteTo::OwnFile;
	return kit::write_file(path, text, std::strlen(text), rules, reason);
}

bool SleepAsOff()
{
	// Relaxed order is enough because the flag stands alone: no other data is published with it.
	return gSleepAsOff.load(std::memory_order_relaxed);
}

void SetSleepAsOff(bool sleepAsOff)
{
	gSleepAsOff.store(sleepAsOff, std::memory_order_relaxed);
}

bool AwakeCharts(const LogHistory& log)
{
	return SleepAsOff() && log.Facts().Any();
}

std::string ChartModeLine(const LogHistory& log)
{
	if (!log.Facts().Any())
		return {};
	return AwakeCharts(log) ? kAwakeOnlyText : "the charts count the run time, sleep included";
}

SlotContent ComputeViewerSlot(const ChartSlot& slot, const LogHistory& log)
{
	SlotContent content
		= with_choice(slot, log, [&slot](const LogHistory& h) { return ComputeSlot(slot, h); });
	if (slot.role == WindowRole::Summary) {
		if (std::string mode = ChartModeLine(log); !mode.empty())
			content.lines.push_back(std::move(mode));
	}
	return content;
}

int32 ViewerColumnCount(const ChartSlot& slot, const LogHistory& log)
{
	return with_choice(slot, log, [&slot](const LogHistory& h) { return slot.ColumnCount(h); });
}

ChartColumns ViewerColumns(const ChartSlot& slot, const LogHistory& log, int32 count)
{
	return with_choice(slot, log,
		[&slot, count](const LogHistory& h) { return slot.chart->Compute(h, count); });
}
