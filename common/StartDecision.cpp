#include "StartDecision.h"

namespace {

// Two computations of the boot time within one boot can differ by a second,
// since both of its terms are whole seconds read a moment apart.
bool within_a_second(int64 stored, int64 bootTime)
{
	return stored - bootTime >= -1 && stored - bootTime <= 1;
}

// The plan that writes records at offset at, after a cut to cutTo (or none).
StartPlan writing(StartOutcome outcome, int64 cutTo, int64 at, const LogRecord& first,
	const LogRecord* second = nullptr)
{
	StartPlan plan;
	plan.outcome = outcome;
	plan.cutTo = cutTo;
	plan.writeAt = at;
	plan.count = second != nullptr ? 2 : 1;
	plan.records[0] = first;
	if (second != nullptr)
		plan.records[1] = *second;
	plan.start = plan.records[plan.count - 1];
	plan.endSize = at + plan.count * kRecordSize;
	return plan;
}

} // namespace

StartPlan decide_start(const StartFacts& facts)
{
	const int64 records = facts.size / kRecordSize;
	const int64 whole = records * kRecordSize;
	const int64 tornCut = whole != facts.size ? whole : -1;
	const int64 lastAt = whole - kRecordSize;
	const LogRecord start = make_record(facts.bootTime, LOG_START);
	const LogRecord crash = make_record(facts.modified, LOG_CRASH);
	const LogRecord& last = facts.last;
	const LogRecord& previous = facts.previous;

	auto keeping = [&](StartOutcome outcome, int64 cutTo, const LogRecord& own) {
		StartPlan plan;
		plan.outcome = outcome;
		plan.cutTo = cutTo;
		plan.start = own;
		plan.endSize = cutTo >= 0 ? cutTo : facts.size;
		return plan;
	};
	auto ownBoot = [&](const LogRecord& record) {
		return facts.match == BootMatch::THIS_BOOT
			|| (facts.match == BootMatch::UNKNOWN
				&& within_a_second(record_time(record), facts.bootTime));
	};
	// A boot id that says this boot keeps its entry whatever the clock did;
	// the record then follows the clock when it is more than a second off.
	auto stale = [&](const LogRecord& record) {
		return !within_a_second(record_time(record), facts.bootTime);
	};

	if (records == 0)
		return writing(StartOutcome::APPEND_START, tornCut, 0, start);

	if (last.kind == LOG_START) {
		if (!ownBoot(last))
			return writing(StartOutcome::CRASH_THEN_START, tornCut, whole, crash, &start);
		if (stale(last))
			return writing(StartOutcome::RESTAMP, tornCut, lastAt, start);
		return keeping(StartOutcome::KEEP, tornCut, last);
	}

	if (last.kind != LOG_SHUTDOWN)
		return writing(StartOutcome::APPEND_START, tornCut, whole, start);

	const bool afterStart = records >= 2 && previous.kind == LOG_START;
	if (afterStart && facts.match != BootMatch::UNKNOWN) {
		if (facts.match == BootMatch::OTHER_BOOT)
			return writing(StartOutcome::APPEND_START, tornCut, whole, start);
		if (stale(previous))
			return writing(StartOutcome::CUT_END, lastAt, lastAt - kRecordSize, start);
		return keeping(StartOutcome::CUT_END, lastAt, previous);
	}
	// Without a boot id only the clock tells: a shutdown later than this
	// boot's start cannot be this boot's own unless its start is too.
	if (records < 2 || record_time(last) <= facts.bootTime)
		return writing(StartOutcome::APPEND_START, tornCut, whole, start);
	if (!afterStart)
		return writing(StartOutcome::END_TO_START, tornCut, lastAt, start);
	if (ownBoot(previous))
		return keeping(StartOutcome::CUT_END, lastAt, previous);
	return writing(StartOutcome::END_TO_CRASH_THEN_START, tornCut, lastAt, crash, &start);
}
