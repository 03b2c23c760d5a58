// One history from two sources: a boot both know is kept once, spans what
// either saw, and ends clean when either saw its shutdown; only what lies
// wholly before the log goes in.
#include <gtest/gtest.h>

#include "MergeBoots.h"

namespace {

const int64 kT = 1700000000;

Boot J(int64 start, int64 end, bool clean)
{
	return {kT + start, kT + end, clean, BootSource::Journal};
}

Boot W(int64 start, int64 end, bool clean)
{
	return {kT + start, kT + end, clean, BootSource::Wtmp};
}

Boot Both(int64 start, int64 end, bool clean)
{
	return {kT + start, kT + end, clean, BootSource::Both};
}

TEST(MergeBoots, ABootKnownToBothIsKeptOnceWithTheWiderSpanAndTheCleanEnd)
{
	struct Case {
		const char* fault;
		BootList journal;
		BootList wtmp;
		BootList merged;
	} cases[] = {
		{"the same boot counted twice", {J(5, 3600, true)}, {W(0, 3590, true)},
			{Both(0, 3600, true)}},
		{"a shutdown in wtmp lost to the journal's missing last entries", {J(5, 3000, false)},
			{W(0, 3590, true)}, {Both(0, 3590, true)}},
		{"a clean journal end lost to wtmp's missing shutdown record", {J(5, 3600, true)},
			{W(0, 0, false)}, {Both(0, 3600, true)}},
		{"a boot that crashed at once, as wtmp shows it, not matched by its start",
			{J(20, 600, false)}, {W(0, 0, false)}, {Both(0, 600, false)}},
		{"a journal boot whose first entries were rotated away, matched by overlap",
			{J(7200, 9000, true)}, {W(0, 8990, true)}, {Both(0, 9000, true)}},
		{"boots a minute apart taken for one", {J(0, 600, true)}, {W(660, 900, true)},
			{J(0, 600, true), W(660, 900, true)}},
		{"a boot ending where the next starts taken for one with it", {J(600, 900, false)},
			{W(0, 600, true)}, {W(0, 600, true), J(600, 900, false)}},
		{"a boot starting where the last ended taken for one with it", {J(0, 600, true)},
			{W(600, 900, false)}, {J(0, 600, true), W(600, 900, false)}},
		{"a quick reboot's end taken for the next boot's start",
			{J(0, 600, true), J(625, 900, false)}, {W(2, 598, true), W(627, 627, false)},
			{Both(0, 600, true), Both(625, 900, false)}},
		{"boots only one source knows dropped", {J(10000, 11000, false)}, {W(0, 1000, true)},
			{W(0, 1000, true), J(10000, 11000, false)}},
		{"an end running into the next boot's start", {J(0, 700, false), J(650, 900, true)}, {},
			{J(0, 650, false), J(650, 900, true)}},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.fault);
		EXPECT_EQ(MergeBoots(c.journal, c.wtmp), c.merged);
	}
}

TEST(MergeBoots, EachBootMatchesOneBootOfTheOtherSourceAtMost)
{
	// Given two short crashed wtmp boots whose starts both lie within the
	// tolerance of one journal boot: one of them merges with it, the other
	// stays a boot of its own, and the merged one ends where it starts.
	const BootList merged = MergeBoots({J(10, 15, false)}, {W(0, 0, false), W(12, 12, false)});
	EXPECT_EQ(merged, (BootList{Both(0, 12, false), W(12, 12, false)}));
}

TEST(BootsBefore, OnlyBootsWhollyBeforeTheLogsFirstRecordGoIn)
{
	const BootList boots = {W(-100, 0, true), W(0, 100, true), W(200, 300, false),
		W(350, 450, true), W(500, 600, true)};
	struct Case {
		const char* fault;
		bool hasRecord;
		int64 first;
		BootList before;
	} cases[] = {
		{"an empty log getting nothing", false, 0, boots},
		{"a boot that ends after the first record imported over it", true, kT + 400,
			{W(-100, 0, true), W(0, 100, true), W(200, 300, false)}},
		{"a boot ending at the first record left out", true, kT + 450,
			{W(-100, 0, true), W(0, 100, true), W(200, 300, false), W(350, 450, true)}},
		{"the log's own first boot imported again", true, kT - 100, {}},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.fault);
		EXPECT_EQ(BootsBefore(boots, c.hasRecord, c.first), c.before);
	}
}

TEST(BootsBefore, TimesThatNoRecordHoldsAreLeftOut)
{
	const BootList boots
		= {{-5, 10, true, BootSource::Wtmp}, {4294967000, 4294967295, true, BootSource::Wtmp},
			{4294967000, 4294967296, true, BootSource::Wtmp}};
	EXPECT_EQ(BootsBefore(boots, false, 0), (BootList{boots[1]}));
}

} // namespace
