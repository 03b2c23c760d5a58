// The real uptraq-report's summary at the edges of its range and of the log:
// a range ending after the present, a run ending exactly where the range
// ends, no crash at all, the stretch before the first run, and a clock that
// went back. Each figure below is worked out by hand from the records; the
// present is fixed by libfaketime at 2000-01-10 12:00:00 UTC.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ReportProcess.h"
#include "TempDir.h"

namespace {

using nlohmann::json;

const int32 kT = 946684800; // 2000-01-01 00:00:00 UTC
const int32 kDay = 86400;

struct Case {
	const char* name;
	std::vector<RecordSpec> records;
	std::vector<std::string> arguments;
	// The summary's figures that the case is about; the others are not
	// compared.
	json summary;
};

// Two finished runs: 01:00 to 02:00 on the 1st, shut down; 00:00 to 00:10
// on the 2nd, crashed.
const std::vector<RecordSpec> kTwoRuns
	= {{kT + 3600, 0}, {kT + 7200, 1}, {kT + kDay, 0}, {kT + kDay + 600, 2}};

class ReportRangeEdges : public testing::Test {
protected:
	ReportRun Run(const std::vector<RecordSpec>& records, std::vector<std::string> arguments)
	{
		const std::string log = env.Dir().File("copied.log");
		WriteBytes(log, LogBytes(records));
		arguments.insert(arguments.begin(), {"--log", log});
		const ReportRun run = RunProgram(UPTRAQ_REPORT_PATH, arguments,
			{"LD_PRELOAD=" FAKETIME_LIBRARY, "FAKETIME=2000-01-10 12:00:00",
				"FAKETIME_DONT_FAKE_MONOTONIC=1", "TZ=UTC", "QT_QPA_PLATFORM=offscreen",
				"TMPDIR=" + env.Dir().Path()});
		EXPECT_EQ(run.status, 0) << run.err;
		return run;
	}

	json Summary(const Case& c)
	{
		std::vector<std::string> arguments = {"--json"};
		arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
		const ReportRun run = Run(c.records, arguments);
		const json document = json::parse(run.out, nullptr, false);
		return document.is_object() && document.contains("summary") ? document["summary"] : json();
	}

	IsolatedEnvironment env;
};

TEST_F(ReportRangeEdges, TheSummaryHoldsTheHandWorkedFigures)
{
	const Case cases[] = {
		{"an --until after the present ends the range at the present", {{kT + 9 * kDay, 0}},
			{"--until", "2000-01-20"},
			{{"span_end", "2000-01-10T12:00:00+00:00"}, {"span_seconds", 43200},
				{"uptime_seconds", 43200}, {"running", true},
				{"running_start", "2000-01-10T00:00:00+00:00"}, {"running_seconds", 43200}}},
		{"a range from before the log's first record to beyond the present begins at the record",
			{{kT + 9 * kDay, 0}}, {"--since", "2000-01-09", "--until", "2000-02-01"},
			{{"span_start", "2000-01-10T00:00:00+00:00"}, {"span_end", "2000-01-10T12:00:00+00:00"},
				{"span_seconds", 43200}, {"uptime_seconds", 43200}, {"downtime_seconds", 0},
				{"downtimes", 0}, {"running", true}, {"running_seconds", 43200}}},
		{"a run shut down exactly at --until ended there", kTwoRuns,
			{"--until", "2000-01-01T02:00"},
			{{"span_end", "2000-01-01T02:00:00+00:00"}, {"boots", 1}, {"shutdowns", 1},
				{"uptime_seconds", 3600}, {"shortest_run_seconds", 3600}, {"running", false},
				{"running_start", nullptr}, {"running_seconds", 0}}},
		{"a run that crashed exactly at --until crashed there", kTwoRuns,
			{"--until", "2000-01-02T00:10"},
			{{"boots", 2}, {"shutdowns", 1}, {"crashes", 1},
				{"last_crash", "2000-01-02T00:10:00+00:00"}, {"uptime_seconds", 4200},
				{"shortest_run_seconds", 600}, {"running", false}, {"running_seconds", 0}}},
		{"a log without crashes has no last crash", {{kT + 3600, 0}, {kT + 7200, 1}}, {},
			{{"crashes", 0}, {"last_crash", nullptr}}},
		{"a range that leaves the crash out has no last crash",
			{{kT + 3600, 0}, {kT + 7200, 1}, {kT + kDay, 0}, {kT + kDay + 600, 2},
				{kT + 3 * kDay, 0}, {kT + 3 * kDay + 5400, 1}},
			{"--since", "2000-01-03"},
			{{"boots", 1}, {"shutdowns", 1}, {"crashes", 0}, {"last_crash", nullptr},
				{"uptime_seconds", 5400}, {"span_seconds", 648000}, {"downtime_seconds", 642600},
				{"downtimes", 0}}},
		// From 01:00 on the 1st, the first record (the range asked for begins
		// an hour before), to 01:00 on the 2nd: 22 hours between the runs, 50
		// minutes after the second.
		{"the stretch after the last run is no downtime, and none lies before the first record",
			kTwoRuns, {"--since", "2000-01-01", "--until", "2000-01-02T01:00"},
			{{"span_seconds", 86400}, {"uptime_seconds", 4200}, {"downtime_seconds", 82200},
				{"downtimes", 1}, {"average_downtime_seconds", 79200},
				{"longest_downtime_seconds", 79200}}},
		// The third run starts at 13:53:20 on the 1st, after the clock was
		// set back from the second run's 00:10 on the 2nd.
		{"after the clock went back the last crash is the latest, not the last in the log",
			{{kT + 3600, 0}, {kT + 7200, 2}, {kT + kDay, 0}, {kT + kDay + 600, 2}, {kT + 50000, 0},
				{kT + 50100, 2}},
			{}, {{"crashes", 3}, {"last_crash", "2000-01-02T00:10:00+00:00"}}},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		const json summary = Summary(c);
		ASSERT_TRUE(summary.is_object());
		for (const auto& [field, expected] : c.summary.items())
			EXPECT_EQ(summary.value(field, json("missing")), expected) << field;
	}
}

// A range asked from before the log's first record: the summary says from
// when the log knows the machine, and says nothing of it otherwise.
TEST_F(ReportRangeEdges, TheSummarySaysSinceWhenTheLogKnowsTheMachine)
{
	const std::string line = "  recorded    since 2000-01-01 01:00:00, the log's first record: the "
							 "range begins there\n";
	EXPECT_NE(Run(kTwoRuns, {"--since", "2000-01-01"}).out.find(line), std::string::npos);
	EXPECT_EQ(Run(kTwoRuns, {"--since", "2000-01-01T01:00"}).out.find("recorded"),
		std::string::npos);
	EXPECT_EQ(Run(kTwoRuns, {}).out.find("recorded"), std::string::npos);
}

} // namespace
