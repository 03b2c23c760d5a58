// The start procedure's decision, one row per outcome: what the end of the
// log holds, what the boot id says, and what is cut and written.
#include <gtest/gtest.h>
#include <vector>

#include "StartDecision.h"

namespace {

// Gives decide_start a table of log ends and checks the plan it returns. Each row goes through
// facts_of, which reduces a small log to the facts the decision takes; the loop then compares
// outcome, cut, writes and final size with the row. The rows share the times below, so most of
// them turn on how a record's time lies to B. A second test pins the byte layout of a record.
const int64 B = 999996400;   // this boot's start
// 6400 seconds before B and 1400 before t; the rows that write a crash expect this time as it
// stands, even after a start at t.
const int64 M = 999990000;   // the file's modification time
const int64 t = B - 5000;    // a start of another boot
const int64 later = B + 100; // a shutdown after this boot's start

struct Rec {
	int64 time;
	int8 kind;
};

struct DecisionCase {
	const char* name;
	std::vector<Rec> log; // the whole records at the end of the log
	int64 tornBytes;      // bytes after them
	BootMatch match;
	StartOutcome outcome;
	int64 cutTo;   // -1: nothing cut
	// Compared only when something is written, so the rows that write nothing put 0 here.
	int64 writeAt; // in records
	std::vector<Rec> written;
	// Only its time is compared with the plan; the kind is checked against LOG_START for every
	// row.
	Rec start; // this boot's start record afterwards
	int64 endRecords;
};

StartFacts facts_of(const DecisionCase& c)
{
	StartFacts facts;
	const int64 records = static_cast<int64>(c.log.size());
	facts.size = records * kRecordSize + c.tornBytes;
	// Without these guards a log of no or one record would be indexed below zero; last and
	// previous then stay as StartFacts builds them.
	if (records >= 1)
		facts.last = make_record(c.log[records - 1].time, c.log[records - 1].kind);
	if (records >= 2)
		facts.previous = make_record(c.log[records - 2].time, c.log[records - 2].kind);
	facts.modified = M;
	facts.bootTime = B;
	facts.match = c.match;
	return facts;
}

TEST(StartDecision, GivesEveryOutcomeOfItsTable)
{
	const BootMatch unknown = BootMatch::UNKNOWN;
	const BootMatch same = BootMatch::THIS_BOOT;
	const BootMatch other = BootMatch::OTHER_BOOT;
	using O = StartOutcome;
	const int64 R = kRecordSize;
	// In the torn-tail row the file holds one record and 3 bytes: the cut to R drops the 3 bytes,
	// a crash and a start go in from record 1, and 3 records result. A shutdown turned into a
	// crash needs no cut, since the write at record 1 overwrites it. A signed 32-bit reading of
	// 0x90000000 would be negative and pass for a shutdown before B, giving APPEND_START instead.
	const DecisionCase cases[] = {
		{"empty log gets a start", {}, 0, unknown, O::APPEND_START, -1, 0, {{B, 0}}, {B, 0}, 1},
		{"partial record is replaced by a start", {}, 5, unknown, O::APPEND_START, 0, 0, {{B, 0}},
			{B, 0}, 1},
		{"own start continues", {{t, 1}, {B, 0}}, 0, unknown, O::KEEP, -1, 0, {}, {B, 0}, 2},
		{"own start a second early continues", {{B - 1, 0}}, 0, unknown, O::KEEP, -1, 0, {},
			{B - 1, 0}, 1},
		{"own start by the boot id continues within a second", {{B + 1, 0}}, 0, same, O::KEEP, -1,
			0, {}, {B + 1, 0}, 1},
		{"own start by the boot id follows a clock step", {{B - 7200, 0}}, 0, same, O::RESTAMP, -1,
			0, {{B, 0}}, {B, 0}, 1},
		{"start of another boot gets a crash", {{t, 0}}, 0, unknown, O::CRASH_THEN_START, -1, 1,
			{{M, 2}, {B, 0}}, {B, 0}, 3},
		{"start of another boot by the boot id, same clock, gets a crash", {{B, 0}}, 0, other,
			O::CRASH_THEN_START, -1, 1, {{M, 2}, {B, 0}}, {B, 0}, 3},
		{"torn tail after a start of another boot is cut first", {{t, 0}}, 3, unknown,
			O::CRASH_THEN_START, R, 1, {{M, 2}, {B, 0}}, {B, 0}, 3},
		{"shutdown before this boot appends a start", {{t, 0}, {t + 10, 1}}, 0, unknown,
			O::APPEND_START, -1, 2, {{B, 0}}, {B, 0}, 3},
		{"shutdown at the boot time appends a start", {{t, 0}, {B, 1}}, 0, unknown, O::APPEND_START,
			-1, 2, {{B, 0}}, {B, 0}, 3},
		{"lone later shutdown appends a start", {{later, 1}}, 0, unknown, O::APPEND_START, -1, 1,
			{{B, 0}}, {B, 0}, 2},
		{"quit and restart within the boot cuts the shutdown", {{B, 0}, {later, 1}}, 0, unknown,
			O::CUT_END, R, 0, {}, {B, 0}, 1},
		{"quit and restart by the boot id cuts the shutdown whatever the clock",
			{{B - 7200, 0}, {B - 7000, 1}}, 0, same, O::CUT_END, R, 0, {{B, 0}}, {B, 0}, 1},
		{"later shutdown of another boot becomes a crash", {{t, 0}, {later, 1}}, 0, unknown,
			O::END_TO_CRASH_THEN_START, -1, 1, {{M, 2}, {B, 0}}, {B, 0}, 3},
		{"clean shutdown of another boot by the boot id stays, clock stepped back",
			{{t, 0}, {later, 1}}, 0, other, O::APPEND_START, -1, 2, {{B, 0}}, {B, 0}, 3},
		{"later shutdown after a non-start is replaced by a start", {{t, 0}, {t, 2}, {later, 1}}, 0,
			unknown, O::END_TO_START, -1, 2, {{B, 0}}, {B, 0}, 3},
		{"last crash appends a start", {{t, 0}, {t + 1, 2}}, 0, unknown, O::APPEND_START, -1, 2,
			{{B, 0}}, {B, 0}, 3},
		{"last record of unknown kind appends a start", {{t, 0}, {t + 1, 7}}, 0, unknown,
			O::APPEND_START, -1, 2, {{B, 0}}, {B, 0}, 3},
		{"times past 2038 compare unsigned", {{t, 0}, {0x90000000LL, 1}}, 0, unknown,
			O::END_TO_CRASH_THEN_START, -1, 1, {{M, 2}, {B, 0}}, {B, 0}, 3},
	};
	for (const DecisionCase& c : cases) {
		SCOPED_TRACE(c.name);
		const StartPlan plan = decide_start(facts_of(c));
		EXPECT_EQ(plan.outcome, c.outcome);
		EXPECT_EQ(plan.cutTo, c.cutTo);
		// Has to stop the test on a mismatch, since the loop below indexes written by the plan's
		// count.
		ASSERT_EQ(plan.count, static_cast<int32>(c.written.size()));
		if (plan.count > 0) {
			EXPECT_EQ(plan.writeAt, c.writeAt * kRecordSize);
		}
		for (int32 i = 0; i < plan.count; i++) {
			EXPECT_EQ(record_time(plan.records[i]), c.written[i].time) << "record " << i;
			EXPECT_EQ(plan.records[i].kind, c.written[i].kind) << "record " << i;
		}
		EXPECT_EQ(record_time(plan.start), c.start.time);
		EXPECT_EQ(plan.start.kind, LOG_START);
		EXPECT_EQ(plan.endSize, c.endRecords * kRecordSize);
	}
}

TEST(StartDecision, RecordTimesAreUnsigned32BitOnDisk)
{
	const int64 in2100 = 4102444800; // 2100-01-01 00:00:00 UTC
	const LogRecord record = make_record(in2100, LOG_START);
	const uint8* bytes = reinterpret_cast<const uint8*>(&record);
	// The bytes are 00 57 86 F4, lowest first. The top one is widened to uint32 before its shift,
	// because as an int it would run into the sign bit.
	EXPECT_EQ(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32>(bytes[3]) << 24,
		static_cast<uint32>(in2100));
	EXPECT_EQ(record_time(record), in2100);
	// The OR is 0 only when each of these three bytes is 0.
	EXPECT_EQ(bytes[5] | bytes[6] | bytes[7], 0);
}

} // namespace
