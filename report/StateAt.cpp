/*
 * Finds the entry whose run holds a moment, or the gap the moment falls in, and writes the answer
 * as text or JSON. StateAtTime walks the entries in log order and returns at the first one that
 * decides; StateAtText and StateAtJson only render its result, so they need the same log again to
 * look up the entry's kind and boot facts. A result without an entry is either off or unknown.
 */
#include "StateAt.h"

#include "DateText.h"
#include "EntryKind.h"
#include "FigureText.h"
#include "LogHistory.h"
#include "RunFactsText.h"
#include "UptimeSummary.h"

namespace {

using Json = nlohmann::ordered_json;

StateAt unknown(int64 time, const char* reason)
{
	StateAt at;
	at.time = time;
	at.reason = reason;
	return at;
}

const BootFacts* facts_of(const LogHistory& log, const StateAt& at)
{
	// An entry of -1 must not reach the lookup; null also stands for an entry without facts.
	return at.entry >= 0 ? log.Facts().Of(at.entry) : nullptr;
}

std::string end_text(const LogRun& run)
{
	return run.endKind == kRunning ? std::string("the present") : LocalTimeText(run.end);
}

} // namespace

StateAt StateAtTime(const LogHistory& log, int64 time)
{
	const int32 entries = log.Entries();
	if (entries == 0 || time < log.GetFirstTimestamp())
		return unknown(time, "before the log's first record");
	// The present itself is already unknown, so a running run answers only for moments before it.
	if (time >= log.Now())
		return unknown(time, "not before the log's present");
	for (int32 n = 0; n < entries; n++) {
		const LogRun run = RunOf(log, n);
		if (time < run.start)
			continue;
		const EntryKind kind = KindOf(log, n);
		// Runs are half-open: a run from 100 to 200 holds 100 but not 200, which already belongs
		// to the time after it.
		if (time < run.end) {
			if (kind == EntryKind::Damaged)
				return unknown(time, "within a damaged entry");
			StateAt at;
			at.time = time;
			at.entry = n;
			at.run = run;
			at.state = MachineState::Running;
			at.since = run.start;
			at.until = run.end;
			at.hasUntil = run.endKind != kRunning;
			if (const BootFacts* facts = log.Facts().Of(n); facts != nullptr) {
				// A sleep narrows since and until to its own span, while entry and run stay those
				// of the boot around it. A sleep's waking second counts as running again.
				for (const SleepSpan& sleep : facts->sleeps) {
					if (sleep.asleep <= time && time < sleep.awake) {
						at.state = MachineState::Asleep;
						at.since = sleep.asleep;
						at.until = sleep.awake;
						at.hasUntil = true;
					}
				}
			}
			return at;
		}
		// The next boot, unless there is none or it is stamped after the
		// present: then the machine is off up to the present.
		const bool last = n + 1 == entries || KindOf(log, n + 1) == EntryKind::Future;
		// The moment is at or past the next boot, so a later entry decides. With runs 100 to 200
		// and 250 to 300, 260 goes on to the second run, while 220 stays here and is off from 200
		// to 250.
		if (!last && time >= RunOf(log, n + 1).start)
			continue;
		// The gap is bounded by this run's end and the next run's start, so a damaged entry on
		// either side leaves the off time unknown.
		if (kind == EntryKind::Damaged || (!last && KindOf(log, n + 1) == EntryKind::Damaged))
			return unknown(time, "beside a damaged entry");
		StateAt at;
		at.time = time;
		at.state = MachineState::Off;
		at.since = run.end;
		at.hasUntil = !last;
		at.until = last ? 0 : RunOf(log, n + 1).start;
		return at;
	}
	return unknown(time, "before the log's first record");
}

const char* MachineStateName(MachineState state)
{
	switch (state) {
		case MachineState::Running:
			return "running";
		case MachineState::Asleep:
			return "asleep";
		case MachineState::Off:
			return "off";
		case MachineState::Unknown:
			break;
	}
	return "unknown";
}

std::string StateAtText(const LogHistory& log, const StateAt& at)
{
	std::string state = MachineStateName(at.state);
	if (at.state == MachineState::Unknown)
		state += std::string(": ") + at.reason;
	else if (at.state != MachineState::Running)
		state += ", " + LocalTimeText(at.since)
			+ (at.hasUntil ? " to " + LocalTimeText(at.until) : std::string(" to the present"));
	std::string text = "at " + LocalTimeText(at.time) + "\n  state       " + state + "\n";
	// Off and unknown have no entry, so their text ends with the state line.
	if (at.entry < 0)
		return text;
	text += "  run         " + LocalTimeText(at.run.start) + " to " + end_text(at.run) + " ("
		+ DurationText(at.run.duration) + "), " + EntryKindName(KindOf(log, at.entry)) + "\n";
	if (const BootFacts* facts = facts_of(log, at); facts != nullptr) {
		if (!facts->kernel.empty())
			text += "  kernel      " + PrintableText(facts->kernel) + "\n";
		if (!facts->bootId.empty())
			text += "  boot id     " + PrintableText(facts->bootId) + "\n";
	}
	return text;
}

Json StateAtJson(const LogHistory& log, const StateAt& at)
{
	// For unknown, since and until are still 0, which would otherwise be written as a real date.
	const bool known = at.state != MachineState::Unknown;
	Json run = nullptr;
	if (at.entry >= 0) {
		const BootFacts* facts = facts_of(log, at);
		// Missing facts and an empty field both become null; the member pointer lets one lambda
		// serve kernel and boot id.
		auto text_or_null = [facts](const std::string BootFacts::*field) {
			return facts == nullptr || (facts->*field).empty() ? Json(nullptr)
															   : Json(facts->*field);
		};
		run = {
			{"start", IsoLocalTime(at.run.start)},
			{"end", at.run.endKind == kRunning ? Json(nullptr) : Json(IsoLocalTime(at.run.end))},
			{"duration_seconds", at.run.duration},
			{"end_kind", EntryKindName(KindOf(log, at.entry))},
			{"kernel", text_or_null(&BootFacts::kernel)},
			{"boot_id", text_or_null(&BootFacts::bootId)},
		};
	}
	return {
		{"time", IsoLocalTime(at.time)},
		{"state", MachineStateName(at.state)},
		{"since", known ? Json(IsoLocalTime(at.since)) : Json(nullptr)},
		{"until", known && at.hasUntil ? Json(IsoLocalTime(at.until)) : Json(nullptr)},
		{"run", std::move(run)},
	};
}
