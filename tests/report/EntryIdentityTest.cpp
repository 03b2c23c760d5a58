// Given one log with mended, future, torn, running and foreign entries, every
// output must count the same boots, runs, shutdowns and crashes: the summary,
// the charts (with sleep as off too), the runs in text, CSV and JSON, the
// log window's tooltips, the kernel table and the metrics. A view that reads
// an entry's end on its own (a damaged end as a crash, a future boot as a
// boot) breaks one of the equalities.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "AwakeHistory.h"
#include "ChartModel.h"
#include "CsvReport.h"
#include "EntryKind.h"
#include "FixedTime.h"
#include "HostRecord.h"
#include "JsonReport.h"
#include "KernelReport.h"
#include "LogLines.h"
#include "Metrics.h"
#include "ReportStream.h"
#include "RunList.h"
#include "TempDir.h"
#include "TextReport.h"
#include "UptimeSummary.h"
#include "myLogfile.h"

namespace {

// Writes made-up logs to disk, loads them as the program does, and reduces each output to one
// Counts value that must equal the summary's. The outputs are read back from what they produce:
// chart columns, CSV and JSON text, listed lines, tooltips, kernel rows and metrics. The file, the
// history and the metrics must all use kNow as the present, or they would disagree on which
// entries lie in the future.
constexpr int64 kT = 946684800; // 2000-01-01 00:00:00 UTC
constexpr int64 kNow = kT + 40 * 86400;

// An output that lacks a figure leaves it at zero, as the kernel counts do with runs and
// shutdowns; such a value may be compared whole only with one of the same sort.
struct Counts {
	int64 boots = 0, runs = 0, shutdowns = 0, crashes = 0;
};

bool operator==(const Counts& a, const Counts& b)
{
	return a.boots == b.boots && a.runs == b.runs && a.shutdowns == b.shutdowns
		&& a.crashes == b.crashes;
}

// GoogleTest prints both sides of a failed comparison through this operator; without it the values
// would show as raw bytes.
std::ostream& operator<<(std::ostream& out, const Counts& c)
{
	return out << "{boots " << c.boots << ", runs " << c.runs << ", shutdowns " << c.shutdowns
			   << ", crashes " << c.crashes << "}";
}

LogRecord foreign(int64 time, int8 kind, uint8 reserved)
{
	LogRecord record = Record(time, kind);
	// Sets the second reserved byte, not the first, which holds the repair's mark, so the record
	// is foreign without counting as mended.
	record.reserved[1] = reserved;
	return record;
}

// The bytes of records on disk, little-endian, and a torn tail.
std::vector<uint8> bytes_of(const std::vector<LogRecord>& records, size_t tail)
{
	// Eight bytes a record: four of time, one of kind, three reserved. kT is 0x386D4380, so its
	// time is written as 80 43 6d 38.
	std::vector<uint8> bytes;
	for (const LogRecord& record : records) {
		for (int shift = 0; shift < 32; shift += 8)
			bytes.push_back(static_cast<uint8>(record.time >> shift));
		bytes.push_back(static_cast<uint8>(record.kind));
		bytes.insert(bytes.end(), record.reserved, record.reserved + 3);
	}
	// The cases pass fewer than eight bytes, so the tail never makes up a whole record.
	bytes.insert(bytes.end(), tail, 0x5a);
	return bytes;
}

// A log of runs of random lengths, some of them mended, stamped ahead,
// crashed, of a foreign kind; the last running or not.
std::vector<LogRecord> random_log(uint32 seed)
{
	// The standard fixes this generator's output, so a seed gives the same log everywhere. Adding
	// or reordering a draw changes every record after it.
	std::mt19937 random(seed);
	std::vector<LogRecord> records;
	int64 at = kT;
	const int runs = 20 + static_cast<int>(random() % 30);
	for (int i = 0; i < runs; i++) {
		const int64 length = static_cast<int64>(random() % 90000);
		const uint32 pick = random() % 20;
		// One run in twenty on average starts one to nine days after the present. The next run
		// goes on from the regular time, so the record times then step backwards.
		const int64 start = pick == 0 ? kNow + 86400 * (1 + random() % 9) : at;
		const bool mended = pick == 1;
		// Only the start record carries the mark; the end is drawn as for an ordinary run.
		records.push_back(Record(start, LOG_START, mended));
		// Picks 2 and 3 give ends the program does not write: a shutdown with a foreign reserved
		// byte, and a kind from 100 to 119. The other picks, 0 and 1 included, end in a crash one
		// time in four.
		if (pick == 2)
			records.push_back(foreign(start + length, LOG_SHUTDOWN, 7));
		else if (pick == 3)
			records.push_back(Record(start + length, static_cast<int8>(100 + random() % 20)));
		else
			records.push_back(Record(start + length, random() % 4 == 0 ? LOG_CRASH : LOG_SHUTDOWN));
		// The gap may be zero, so a run can start in the very second the last one ended.
		at += length + static_cast<int64>(random() % 40000);
	}
	// Even seeds leave the last entry running; odd ones end with a finished run.
	if (seed % 2 == 0)
		records.push_back(Record(at, LOG_START));
	return records;
}

struct IdentityCase {
	const char* name;
	std::vector<LogRecord> records;
	size_t tornBytes;
};

std::vector<IdentityCase> cases()
{
	std::vector<IdentityCase> all = {
		{"a crash mended by the repair counts as no crash",
			{Record(kT, LOG_START), Record(kT + 600, LOG_CRASH, true), Record(kT + 900, LOG_START),
				Record(kT + 1200, LOG_CRASH), Record(kT + 86400, LOG_START)},
			0},
		{"a future boot, running, counts as no boot",
			{Record(kT, LOG_START), Record(kT + 600, LOG_SHUTDOWN), Record(kNow + 3600, LOG_START)},
			0},
		{"a future boot, ended by a crash, counts as no crash",
			{Record(kT, LOG_START), Record(kT + 600, LOG_SHUTDOWN), Record(kNow + 3600, LOG_START),
				Record(kNow + 7200, LOG_CRASH)},
			3},
		{"a torn tail after a running entry",
			{Record(kT, LOG_START), Record(kT + 600, LOG_CRASH), Record(kT + 86400, LOG_START)}, 5},
		{"a misaligned log, never mended",
			{Record(kT, LOG_SHUTDOWN), Record(kT + 100, LOG_START), Record(kT + 200, LOG_START),
				Record(kT + 300, LOG_CRASH)},
			0},
		{"records of a foreign kind and reserved bytes",
			{Record(kT, LOG_START), Record(kT + 100, 9), Record(kT + 200, LOG_START),
				foreign(kT + 300, LOG_CRASH, 1), Record(kT + 400, LOG_START),
				Record(kT + 500, LOG_CRASH)},
			0},
	};
	// The tails run 1, 2, 0, 1, 2, 0, 1, 2 bytes over the eight seeds, so torn and whole files
	// occur with both running and finished logs.
	for (uint32 seed = 1; seed <= 8; seed++)
		all.push_back({"random", random_log(seed), seed % 3});
	return all;
}

// The reference for the other outputs; the values stand in the order of the fields of Counts.
Counts summary_counts(const UptimeSummary& s)
{
	return {s.boots, s.runs, s.shutdowns, s.crashes};
}

Counts chart_counts(const LogHistory& log, const AwakeHistory* awake)
{
	Counts counts;
	for (int32 slot = 0; slot < kWindowSlotCount; slot++) {
		// Charts that spread time over their columns are passed over because their values are no
		// counts of runs.
		const ChartSlot& row = kChartSlots[slot];
		// The crashes per kernel count boots by release, as the kernel table.
		if (!row.IsChart() || SpreadsTime(row) || row.kind == KIND_KERNEL_CRASHES)
			continue;
		const WindowReading reading
			= ReadChart(slot, ComputeSlot(row, ChartHistory(row, log, awake)).columns);
		if (row.role == WindowRole::ShutdownReasons) {
			counts.crashes = reading.columns[kCrashColumn].value;
			counts.shutdowns = reading.columns[kShutdownColumn].value;
		} else {
			// Adds up over the slots, so a second chart counting every run would double the total
			// and break the equality.
			for (const ColumnReading& column : reading.columns)
				counts.runs += column.value;
		}
	}
	// These charts give no separate figure for boots. Comparing them with the summary therefore
	// rests on its boots and runs being equal, which the test checks first.
	counts.boots = counts.runs;
	return counts;
}

// Counts of the runs by the end kind a format names.
Counts kind_counts(const std::vector<std::string>& kinds)
{
	Counts counts;
	for (const std::string& kind : kinds) {
		// Any other word counts nowhere. The kinds shutdown, none, crash and running give 3 boots,
		// 3 runs, 1 shutdown and 1 crash.
		const bool counted = kind == "shutdown" || kind == "crash" || kind == "running";
		counts.boots += counted;
		counts.runs += counted;
		counts.shutdowns += kind == "shutdown";
		counts.crashes += kind == "crash";
	}
	return counts;
}

std::vector<std::string> csv_kinds(const LogHistory& log)
{
	ReportStream out;
	const RunList runs = ListedRuns(log);
	CsvReport({}, &runs, out);
	std::vector<std::string> kinds;
	std::istringstream lines(out.Text());
	for (std::string line; std::getline(lines, line);) {
		if (line.rfind("runs,", 0) == 0)
			kinds.push_back(line.substr(line.rfind(',') + 1));
	}
	return kinds;
}

std::vector<std::string> json_kinds(const UptimeSummary& summary, const LogHistory& log)
{
	ReportStream out;
	const RunList runs = ListedRuns(log);
	JsonReport(summary, {}, &runs, out);
	std::vector<std::string> kinds;
	const nlohmann::json document = nlohmann::json::parse(out.Text());
	for (const auto& run : document["runs"])
		kinds.push_back(run["end_kind"]);
	return kinds;
}

std::vector<std::string> list_kinds(const LogHistory& log)
{
	WindowReading list;
	list.title = "Logfile";
	list.role = WindowRole::List;
	ReportStream out;
	const RunList runs = ListedRuns(log);
	TextReport({list}, &runs, out);
	std::vector<std::string> kinds;
	std::istringstream lines(out.Text());
	std::string line;
	// Drops the heading line, whose last word would otherwise be taken for a kind.
	std::getline(lines, line);
	while (std::getline(lines, line)) {
		// Takes the last word of the line, so the listed end must be a single word such as crash.
		if (!line.empty())
			kinds.push_back(line.substr(line.rfind(' ') + 1));
	}
	return kinds;
}

std::vector<std::string> tooltip_kinds(const LogHistory& log)
{
	std::vector<std::string> kinds;
	for (int32 n = 0; n < log.Entries(); n++) {
		const std::string tip = RunEndText(log, n);
		// The crash and shutdown texts are matched by their beginning, since more may follow; a
		// running entry's must match whole. Entries with other texts stay in the list as none,
		// which kind_counts ignores.
		kinds.push_back(tip.rfind("ended in a crash", 0) == 0 ? "crash"
				: tip.rfind("shut down", 0) == 0              ? "shutdown"
				: tip == "running"                            ? "running"
															  : "none");
	}
	return kinds;
}

Counts kernel_counts(const LogHistory& log)
{
	Counts counts;
	for (const KernelRow& row : KernelRows(log)) {
		counts.boots += row.boots;
		counts.crashes += row.crashes;
	}
	return counts;
}

Counts kernel_chart_counts(const LogHistory& log, const AwakeHistory* awake)
{
	const int32 slot = SlotOfKind(KIND_KERNEL_CRASHES);
	const ChartSlot& row = kChartSlots[slot];
	Counts counts;
	// In this chart a column's value is its crashes, with the boots kept beside it; chart_counts
	// would have added those crashes to the runs.
	for (const ColumnReading& column :
		ReadChart(slot, ComputeSlot(row, ChartHistory(row, log, awake)).columns).columns) {
		counts.boots += column.boots;
		counts.crashes += column.value;
	}
	return counts;
}

TEST(EntryReading, EveryOutputCountsTheSameBootsRunsShutdownsAndCrashes)
{
	for (const IdentityCase& c : cases()) {
		SCOPED_TRACE(c.name);
		IsolatedEnvironment env;
		// Set before the load, because a running entry lasts until the clock's now; the real clock
		// would also turn the future entries into past ones.
		test_clock::ScopedPresent present(kNow);
		WriteBytes(env.LogPath(), bytes_of(c.records, c.tornBytes));
		myLogfile file;
		file.LoadToRam();
		// Torn tails and foreign records must still load as B_OK. A failure ends the whole test,
		// as the comparisons below would mean nothing.
		ASSERT_EQ(file.LoadStatus(), B_OK);
		const LogHistory log = LogHistory::Of(file, kNow);
		// The kinds the load found are those the records tell, and an entry
		// after an earlier present is still a future one.
		for (const int64 now : {kNow, kT, kT + 86400}) {
			const LogHistory loaded = LogHistory::Of(file, now);
			// Built from the records alone, without the kinds found by the load, so KindOf has to
			// reach the same answer by two routes.
			const LogHistory bare(file.Records(), file.Count(), now);
			ASSERT_NE(loaded.RecordKinds(), nullptr);
			for (int32 n = 0; n < bare.Entries(); n++)
				EXPECT_EQ(KindOf(loaded, n), KindOf(bare, n)) << "entry " << n << " at " << now;
		}
		const UptimeSummary summary = SummarizeLog(log);
		const Counts expected = summary_counts(summary);
		EXPECT_EQ(expected.boots, expected.runs);

		EXPECT_EQ(chart_counts(log, nullptr), expected) << "charts";
		// No sleep facts are written in this environment, so reading sleep as off must leave every
		// count as it was.
		const AwakeHistory awake(log);
		EXPECT_EQ(chart_counts(log, &awake), expected) << "charts, sleep as off";
		EXPECT_EQ(kind_counts(csv_kinds(log)), expected) << "CSV runs";
		EXPECT_EQ(kind_counts(json_kinds(summary, log)), expected) << "JSON runs";
		EXPECT_EQ(kind_counts(list_kinds(log)), expected) << "listed runs";
		EXPECT_EQ(kind_counts(tooltip_kinds(log)), expected) << "log window tooltips";
		const Counts kernels = kernel_counts(log);
		EXPECT_EQ(kernels.boots, expected.boots) << "kernel table";
		EXPECT_EQ(kernels.crashes, expected.crashes) << "kernel table";
		// Compared whole: neither side fills in runs or shutdowns, so those are zero on both.
		EXPECT_EQ(kernel_chart_counts(log, nullptr), kernels) << "crashes per kernel";
		EXPECT_EQ(kernel_chart_counts(log, &awake), kernels) << "crashes per kernel, sleep as off";
		// Takes the file rather than the history, so the present has to be handed over again.
		const LogMetrics metrics = MetricsOf(file, kNow);
		EXPECT_EQ(metrics.boots, expected.boots) << "metrics";
		EXPECT_EQ(metrics.shutdowns, expected.shutdowns) << "metrics";
		EXPECT_EQ(metrics.crashes, expected.crashes) << "metrics";
	}
}

} // namespace
