// The real uptraq-report with the boot facts beside the log (time asleep,
// kernel, boot id), a log the repair marked, and a page sent to standard
// output. The present is fixed by libfaketime at 2000-01-10 12:00:00 UTC.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "ReportProcess.h"
#include "TempDir.h"

namespace {

// Tests write record times as kT plus an offset, so the expected dates can be read off the
// offsets: kT + kDay + 600 is 00:10 on the 2nd. The stamps spelled out in the facts use the same
// base, 946688400 being kT + 3600.
const int32 kT = 946684800; // 2000-01-01 00:00:00 UTC
const int32 kDay = 86400;

// Each test gets fresh directories, writes its log and, where wanted, its facts, then starts the
// program as a child process and compares what it prints. The log has to be written before Run,
// and a facts file stays for later runs of the same test until it is removed or overwritten.
class ReportFacts : public testing::Test {
protected:
	// FAKETIME without a leading @ holds the clock still, so figures that depend on the present,
	// such as the length of a running boot, don't vary with the speed of the test. libfaketime
	// reads that date in the local zone, so TZ=UTC fixes the present as well as the +00:00 offsets
	// in the expected output. The monotonic clock stays real, which keeps timeouts working.
	std::vector<std::string> Environment() const
	{
		return {"LD_PRELOAD=" FAKETIME_LIBRARY, "FAKETIME=2000-01-10 12:00:00",
			"FAKETIME_DONT_FAKE_MONOTONIC=1", "TZ=UTC", "TMPDIR=" + tmp.Path()};
	}
	// Takes the arguments by value because it appends the log's path to them. A test that names a
	// stdoutPath reads the output back from that file; the others read it from the result's out.
	ReportRun Run(std::vector<std::string> arguments, const std::string& stdoutPath = "")
	{
		arguments.push_back("--log");
		arguments.push_back(LogPath());
		return RunProgram(UPTRAQ_REPORT_PATH, arguments, Environment(), stdoutPath);
	}
	std::string LogPath() const { return dir.File("Uptraq.log"); }
	// No argument hands this path to the program, which has to find the facts by the log's own
	// directory and name. Renaming one of the two files here without the other would leave the
	// tests running without facts.
	std::string FactsPath() const { return dir.File("Uptraq.facts"); }
	// Writes the text as it stands, with no newline added, so a test can end a file in the middle
	// of a line.
	void WriteText(const std::string& path, const std::string& text) const
	{
		WriteBytes(path, std::vector<uint8>(text.begin(), text.end()));
	}

	// Three runs: 01:00 to 03:00 on the 1st, shut down, asleep 01:30 to
	// 02:00; ten minutes from midnight on the 2nd, crashed; 1:30 on the 4th,
	// shut down.
	void WriteThreeRuns() const
	{
		// Each pair is a time and a kind: 0 a start, 1 a shutdown, 2 a crash. The runs last 7200,
		// 600 and 5400 s, together the 13200 s that the summary figures are worked out from.
		WriteBytes(LogPath(),
			LogBytes({{kT + 3600, 0}, {kT + 3 * 3600, 1}, {kT + kDay, 0}, {kT + kDay + 600, 2},
				{kT + 3 * kDay, 0}, {kT + 3 * kDay + 5400, 1}}));
	}
	// Facts of the first two boots; none of the third.
	void WriteFacts() const
	{
		// A line belongs to the run whose start equals its boot stamp, and a boot may have several
		// lines: the first boot's sleep, 946690200 to 946692000, stands apart from its kernel. The
		// quotes in the second kernel's name make each format show its own escaping.
		WriteText(FactsPath(),
			"{\"boot\":946688400,\"boot_id\":\"aaaa\",\"kernel\":\"6.1.0-1\"}\n"
			"{\"boot\":946688400,\"asleep\":946690200,\"awake\":946692000}\n"
			"{\"boot\":946771200,\"kernel\":\"6.1.0-2 \\\"x\\\"\"}\n");
	}

	// Three releases and one boot of no known release, in the order they
	// first booted: 6.1.0-10 ran 3600 s and 600 s (crashed), 6.1.0-11 1800 s
	// (crashed), 5400 s and 120 s (crashed), 6.5.0-1 3600 s and runs since
	// the 7th; the unknown boot, on the 6th at 02:00, ran 60 s.
	void WriteThreeKernels() const
	{
		// The last start has no end record, so that boot is still running at the present: from the
		// 7th at 00:00 to the 10th at 12:00, which is 302400 s.
		WriteBytes(LogPath(),
			LogBytes({{kT + 3600, 0}, {kT + 7200, 1}, {kT + kDay, 0}, {kT + kDay + 600, 2},
				{kT + 2 * kDay, 0}, {kT + 2 * kDay + 1800, 2}, {kT + 3 * kDay, 0},
				{kT + 3 * kDay + 5400, 1}, {kT + 4 * kDay, 0}, {kT + 4 * kDay + 120, 2},
				{kT + 5 * kDay, 0}, {kT + 5 * kDay + 3600, 1}, {kT + 5 * kDay + 7200, 0},
				{kT + 5 * kDay + 7260, 1}, {kT + 6 * kDay, 0}}));
		std::string facts;
		// Seven of the eight boots are listed. The one at kT + 5 * kDay + 7200 is left out, which
		// makes its release unknown.
		const std::pair<int64, const char*> kernels[] = {{kT + 3600, "6.1.0-10"},
			{kT + kDay, "6.1.0-10"}, {kT + 2 * kDay, "6.1.0-11"}, {kT + 3 * kDay, "6.1.0-11"},
			{kT + 4 * kDay, "6.1.0-11"}, {kT + 5 * kDay, "6.5.0-1"}, {kT + 6 * kDay, "6.5.0-1"}};
		for (const auto& [boot, kernel] : kernels)
			facts += "{\"boot\":" + std::to_string(boot) + ",\"kernel\":\"" + kernel + "\"}\n";
		WriteText(FactsPath(), facts);
	}

	TempDir dir;
	// Handed to the program as TMPDIR, apart from dir, so its temporary files don't mix with the
	// log, the facts and the pages.
	TempDir tmp;
};

TEST_F(ReportFacts, AnHtmlPageNamedStandardOutputGoesToStandardOutput)
{
	WriteThreeRuns();
	const std::string page = dir.File("stdout.html");
	// Both names are resolved inside the child, where they lead to its own standard output, here
	// redirected to the page's file. Writing a new file and renaming it over the given name would
	// not get the page there.
	for (const char* name : {"/dev/stdout", "/proc/self/fd/1"}) {
		SCOPED_TRACE(name);
		ReportRun run = Run({"--html", name}, page);
		EXPECT_EQ(run.status, 0) << run.err;
		const std::vector<uint8> bytes = ReadBytes(page);
		const std::string html(bytes.begin(), bytes.end());
		// A search backwards from position 0 can match at the very start and nowhere else, so
		// anything printed ahead of the page fails the test.
		EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u) << html.substr(0, 100);
		EXPECT_NE(html.find("</html>\n"), std::string::npos);
		struct stat info {};
		// lstat doesn't follow links, so a /dev/null replaced by a link or a plain file would be
		// noticed.
		EXPECT_EQ(lstat("/dev/null", &info), 0);
		EXPECT_TRUE(S_ISCHR(info.st_mode));
	}
}

TEST_F(ReportFacts, EveryFormatShowsTheFactsOfEachRun)
{
	WriteThreeRuns();
	WriteFacts();

	ReportRun text = Run({"--list"});
	ASSERT_EQ(text.status, 0) << text.err;
	// The second boot has facts but no sleep or boot id: its sleep is shown as zero and the boot
	// id is left out. The third has no facts at all, so its line ends after the kind of its end.
	EXPECT_NE(text.out.find(
				  "  01.01.2000 01:00:00 - 01.01.2000 03:00:00 - 2:00:00 shutdown - asleep 0:30:00"
				  " - kernel 6.1.0-1 - boot id aaaa\n"
				  "  02.01.2000 00:00:00 - 02.01.2000 00:10:00 - 0:10:00 crash - asleep 0:00:00"
				  " - kernel 6.1.0-2 \"x\"\n"
				  "  04.01.2000 00:00:00 - 04.01.2000 01:30:00 - 1:30:00 shutdown\n"),
		std::string::npos)
		<< text.out;
	// 13200 s up in a span of 817200 s, 1800 s of it asleep; the three runs
	// 11400 s awake.
	EXPECT_NE(text.out.find("  asleep      0:30:00 (0.22 %)\n"
							"  awake       3:10:00 (1.40 %), average run 1:03:20\n"),
		std::string::npos)
		<< text.out;

	ReportRun json = Run({"--json", "--list"});
	ASSERT_EQ(json.status, 0) << json.err;
	const nlohmann::json document = nlohmann::json::parse(json.out);
	EXPECT_EQ(document["summary"]["asleep_seconds"], 1800);
	EXPECT_EQ(document["summary"]["awake_seconds"], 11400);
	EXPECT_EQ(document["summary"]["average_awake_run_seconds"], 3800);
	// JSON carries the unrounded percentage, where the text above shows 0.22 %.
	EXPECT_DOUBLE_EQ(document["summary"]["asleep_percent"].get<double>(), 100.0 * 1800 / 817200);
	const nlohmann::json& runs = document["runs"];
	ASSERT_EQ(runs.size(), 3u);
	EXPECT_EQ(runs[0]["asleep_seconds"], 1800);
	EXPECT_EQ(runs[0]["kernel"], "6.1.0-1");
	EXPECT_EQ(runs[0]["boot_id"], "aaaa");
	EXPECT_EQ(runs[1]["kernel"], "6.1.0-2 \"x\"");
	// A missing fact is written as null, not left out: reading an absent key of a const document
	// is undefined in this JSON library, so these lookups rely on the key being there.
	EXPECT_TRUE(runs[1]["boot_id"].is_null());
	// A run without facts counts as 0 s asleep, so it is the null kernel that tells it from a run
	// known to have had no sleep.
	EXPECT_EQ(runs[2]["asleep_seconds"], 0);
	EXPECT_TRUE(runs[2]["kernel"].is_null());

	const std::string page = dir.File("facts.html");
	ASSERT_EQ(Run({"--html", page}).status, 0);
	const std::vector<uint8> html = ReadBytes(page);
	EXPECT_NE(std::string(html.begin(), html.end())
				  .find("<tr><td>asleep</td><td>0:30:00 (0.22 %)</td></tr>\n"),
		std::string::npos);

	ReportRun csv = Run({"--csv", "--list"});
	ASSERT_EQ(csv.status, 0) << csv.err;
	// Runs and charts share one header. The last three columns come with the facts; without them a
	// run's row ends at end_kind.
	EXPECT_EQ(csv.out.substr(0, csv.out.find('\n')),
		"chart,column,caption,date,value,divisor,quantity,label,start,end,duration_seconds,"
		"end_kind,asleep_seconds,kernel,boot_id");
	// The six empty fields are the chart columns from caption to label. A quote within a field is
	// doubled and the field itself quoted, and the comma at the end of the second row leaves its
	// boot id empty.
	EXPECT_NE(csv.out.find("\nruns,0,,,,,,,2000-01-01T01:00:00+00:00,2000-01-01T03:00:00+00:00,"
						   "7200,shutdown,1800,6.1.0-1,aaaa\n"
						   "runs,1,,,,,,,2000-01-02T00:00:00+00:00,2000-01-02T00:10:00+00:00,"
						   "600,crash,0,\"6.1.0-2 \"\"x\"\"\",\n"),
		std::string::npos)
		<< csv.out;
}

// A range cuts the first run: its facts are still its boot's, its sleep
// counted within the range only.
TEST_F(ReportFacts, ARangeKeepsTheFactsOfTheRunItCuts)
{
	WriteThreeRuns();
	WriteFacts();
	// The cut run starts at 01:45, which is no longer the boot stamp of its facts, so they have to
	// be found by the uncut start at 01:00. Of the sleep from 01:30 to 02:00 the last 15 minutes
	// lie in the range. The end date includes its whole day, so the crashed run of the 2nd is kept
	// too.
	ReportRun run = Run({"--list", "--since", "2000-01-01T01:45:00", "--until", "2000-01-02"});
	ASSERT_EQ(run.status, 0) << run.err;
	EXPECT_NE(run.out.find(
				  "  01.01.2000 01:45:00 - 01.01.2000 03:00:00 - 1:15:00 shutdown - asleep 0:15:00"
				  " - kernel 6.1.0-1 - boot id aaaa\n"),
		std::string::npos)
		<< run.out;
	// The summary's sum is cut in the same way. The other run in the range has no sleep to add.
	EXPECT_NE(run.out.find("  asleep      0:15:00 ("), std::string::npos) << run.out;
}

// Without a usable sidecar every format is what it is without one.
TEST_F(ReportFacts, AMissingOrDamagedSidecarGivesTheOutputsWithoutFacts)
{
	WriteThreeRuns();
	const std::vector<std::vector<std::string>> formats
		= {{"--list", "--timelines"}, {"--json", "--list"}, {"--csv", "--list"}, {"--summary"}};
	// The outputs without a sidecar are taken first, while none exists, and serve as the expected
	// text for each damaged one.
	std::vector<std::string> plain;
	for (const auto& arguments : formats) {
		ReportRun run = Run(arguments);
		ASSERT_EQ(run.status, 0) << run.err;
		EXPECT_EQ(run.out.find("asleep"), std::string::npos) << run.out;
		plain.push_back(run.out);
	}
	// Each entry puts something unusable at the facts' path. The FIFO has no writer, so a plain
	// blocking open for reading would hang the program and the test with it.
	struct Sidecar {
		const char* name;
		void (*make)(const std::string& path);
	} sidecars[] = {
		{"garbage",
			[](const std::string& path) {
				// Four kinds of damage: bytes that are no JSON, a boot stamp of the wrong type, a
				// sleep that ends before it begins (5 to 3), and a last line broken off halfway.
				const std::string text = "\x01\x02not json\n{\"boot\":\"x\"}\n{\"boot\":946688400,"
										 "\"asleep\":5,\"awake\":3}\n{\"boot\":946688400,\"kern";
				WriteBytes(path, std::vector<uint8>(text.begin(), text.end()));
			}},
		{"a directory", [](const std::string& path) { mkdir(path.c_str(), 0700); }},
		{"a FIFO", [](const std::string& path) { mkfifo(path.c_str(), 0600); }},
		{"a link to nowhere",
			[](const std::string& path) {
				EXPECT_EQ(symlink("/nonexistent/facts", path.c_str()), 0);
			}},
	};
	for (const Sidecar& sidecar : sidecars) {
		SCOPED_TRACE(sidecar.name);
		sidecar.make(FactsPath());
		for (size_t i = 0; i < formats.size(); i++) {
			ReportRun run = Run(formats[i]);
			EXPECT_EQ(run.status, 0) << run.err;
			// A bad sidecar is passed over without a message, not just without a failure.
			EXPECT_EQ(run.err, "");
			EXPECT_EQ(run.out, plain[i]);
		}
		// rmdir removes the directory and unlink the other kinds, so one of the two calls fails
		// each time and its result is ignored. Without this the next entry could not be created at
		// the same path.
		rmdir(FactsPath().c_str());
		unlink(FactsPath().c_str());
	}
}

// An entry the repair touched (its inserted record marked 'R') is shown as
// damaged, not as a shutdown or a crash.
TEST_F(ReportFacts, DamagedEntriesAreShownAsDamaged)
{
	// start, shutdown, [inserted start], shutdown, start, shutdown.
	std::vector<uint8> bytes = LogBytes({{kT + 3600, 0}, {kT + 7200, 1}, {kT + 9000, 0},
		{kT + 9000, 1}, {kT + kDay, 0}, {kT + kDay + 60, 1}});
	// Records are 8 bytes long, so this is byte 5 of the third one, offset 21 in the log: the
	// inserted start.
	bytes[2 * 8 + 5] = 'R';
	WriteBytes(LogPath(), bytes);

	ReportRun text = Run({"--list"});
	ASSERT_EQ(text.status, 0) << text.err;
	// The inserted start has the same time as the shutdown after it, so the damaged run is 0:00:00
	// long.
	EXPECT_NE(text.out.find("  01.01.2000 01:00:00 - 01.01.2000 02:00:00 - 1:00:00 shutdown\n"
							"  01.01.2000 02:30:00 - 01.01.2000 02:30:00 - 0:00:00 damaged\n"
							"  02.01.2000 00:00:00 - 02.01.2000 00:01:00 - 0:01:00 shutdown\n"),
		std::string::npos)
		<< text.out;

	ReportRun json = Run({"--json", "--list"});
	ASSERT_EQ(json.status, 0) << json.err;
	const nlohmann::json runs = nlohmann::json::parse(json.out)["runs"];
	ASSERT_EQ(runs.size(), 3u);
	EXPECT_EQ(runs[0]["end_kind"], "shutdown");
	EXPECT_EQ(runs[1]["end_kind"], "damaged");
	EXPECT_EQ(runs[2]["end_kind"], "shutdown");

	ReportRun csv = Run({"--csv", "--list"});
	// The duration 0 is followed by the kind as the last column, since this log has no facts
	// beside it.
	EXPECT_NE(csv.out.find(",0,damaged\n"), std::string::npos) << csv.out;

	// A range keeps the mark.
	ReportRun within = Run({"--json", "--list", "--since", "2000-01-01T02:00:00"});
	ASSERT_EQ(within.status, 0) << within.err;
	const nlohmann::json cut = nlohmann::json::parse(within.out);
	// The first run ends exactly where the range begins and is therefore out, which makes the
	// damaged one the first.
	EXPECT_EQ(cut["runs"][0]["end_kind"], "damaged");
	// Two runs are left in the range, but the damaged one counts neither as a boot nor as a
	// shutdown.
	EXPECT_EQ(cut["summary"]["boots"], 1);
	EXPECT_EQ(cut["summary"]["shutdowns"], 1);
}

// The figures worked out by hand from the three kernels' log: 6.5.0-1's
// running boot has run 302400 s at the present.
TEST_F(ReportFacts, TheKernelTableCountsBootsCrashesAndRunsByRelease)
{
	WriteThreeKernels();

	ReportRun text = Run({"--kernels"});
	ASSERT_EQ(text.status, 0) << text.err;
	// The averages are (3600 + 600) / 2 = 2100 s, (1800 + 5400 + 120) / 3 = 2440 s and (3600 +
	// 302400) / 2 = 153000 s, the last being 1d 18:30:00. Rows follow the first boot, so the
	// unknown release, first seen on the 6th at 02:00, comes after 6.5.0-1, first seen that day at
	// midnight.
	EXPECT_NE(text.out.find("\nkernels\n"
							"  release   boots  crashes  crash rate  average run  first boot       "
							"    last boot\n"
							"  6.1.0-10      2        1     50.00 %      0:35:00  2000-01-01 "
							"01:00:00  2000-01-02 00:00:00\n"
							"  6.1.0-11      3        2     66.67 %      0:40:40  2000-01-03 "
							"00:00:00  2000-01-05 00:00:00\n"
							"  6.5.0-1       2        0      0.00 %  1d 18:30:00  2000-01-06 "
							"00:00:00  2000-01-07 00:00:00\n"
							"  unknown       1        0      0.00 %      0:01:00  2000-01-06 "
							"02:00:00  2000-01-06 02:00:00\n"
							"\n"),
		std::string::npos)
		<< text.out;

	ReportRun json = Run({"--json", "--kernels"});
	ASSERT_EQ(json.status, 0) << json.err;
	const nlohmann::json rows = nlohmann::json::parse(json.out)["kernels"];
	ASSERT_EQ(rows.size(), 4u);
	// The kernel is held as a JSON value so that nullptr can stand for the unknown release, which
	// JSON gives as null where the text writes a word.
	const struct {
		nlohmann::json kernel;
		int boots, crashes;
		double percent;
		int average;
		const char *first, *last;
	} expected[] = {
		{"6.1.0-10", 2, 1, 50.0, 2100, "2000-01-01T01:00:00+00:00", "2000-01-02T00:00:00+00:00"},
		{"6.1.0-11", 3, 2, 200.0 / 3, 2440, "2000-01-03T00:00:00+00:00",
			"2000-01-05T00:00:00+00:00"},
		{"6.5.0-1", 2, 0, 0.0, 153000, "2000-01-06T00:00:00+00:00", "2000-01-07T00:00:00+00:00"},
		{nullptr, 1, 0, 0.0, 60, "2000-01-06T02:00:00+00:00", "2000-01-06T02:00:00+00:00"},
	};
	// The size asserted above keeps the index within the expected rows.
	for (size_t i = 0; i < rows.size(); i++) {
		SCOPED_TRACE(i);
		EXPECT_EQ(rows[i]["kernel"], expected[i].kernel);
		EXPECT_EQ(rows[i]["boots"], expected[i].boots);
		EXPECT_EQ(rows[i]["crashes"], expected[i].crashes);
		EXPECT_DOUBLE_EQ(rows[i]["crash_percent"].get<double>(), expected[i].percent);
		EXPECT_EQ(rows[i]["average_run_seconds"], expected[i].average);
		EXPECT_EQ(rows[i]["first_boot"], expected[i].first);
		EXPECT_EQ(rows[i]["last_boot"], expected[i].last);
	}
	// The table is opt-in: without --kernels the document has no such member.
	EXPECT_FALSE(nlohmann::json::parse(Run({"--json"}).out).contains("kernels"));

	const std::string page = dir.File("kernels.html");
	ReportRun html = Run({"--html", page, "--kernels"});
	ASSERT_EQ(html.status, 0) << html.err;
	const std::vector<uint8> bytes = ReadBytes(page);
	EXPECT_NE(std::string(bytes.begin(), bytes.end())
				  .find("<tr><td>6.1.0-11</td><td>3</td><td>2</td><td>66.67 %</td><td>0:40:40</td>"
						"<td>2000-01-03 00:00:00</td><td>2000-01-05 00:00:00</td></tr>\n"),
		std::string::npos);

	// CSV has no kernel table, and asking for both is refused with exit status 2.
	EXPECT_EQ(Run({"--csv", "--kernels"}).status, 2);
}

// The chart of the crashes per kernel reads the kernel table's rows: a column
// a release in first-boot order, its crashes the bar, its boots and first
// and last boot in the tooltip, in every format that shows charts.
TEST_F(ReportFacts, TheCrashesPerKernelChartIsInEveryFormat)
{
	WriteThreeKernels();

	ReportRun text = Run({});
	ASSERT_EQ(text.status, 0) << text.err;
	// The unit counts crashed runs, so 6.1.0-11, with three boots, shows 2 runs.
	EXPECT_NE(text.out.find("\ncrashes per kernel\n"
							"  6.1.0-10  1 run\n"
							"  6.1.0-11  2 runs\n"
							"  6.5.0-1   0 runs\n"
							"  unknown   0 runs\n"),
		std::string::npos)
		<< text.out;

	ReportRun csv = Run({"--csv"});
	ASSERT_EQ(csv.status, 0) << csv.err;
	// The divisor is 1, so value and quantity are the same number. The four empty fields at the
	// end are the columns that belong to runs.
	EXPECT_NE(csv.out.find("\ncrashes per kernel,0,6.1.0-10,,1,1,1,1,,,,\n"
						   "crashes per kernel,1,6.1.0-11,,2,1,2,2,,,,\n"
						   "crashes per kernel,2,6.5.0-1,,0,1,0,0,,,,\n"
						   "crashes per kernel,3,unknown,,0,1,0,0,,,,\n"),
		std::string::npos)
		<< csv.out;

	ReportRun json = Run({"--json"});
	ASSERT_EQ(json.status, 0) << json.err;
	const nlohmann::json document = nlohmann::json::parse(json.out);
	// Stays null when no chart has the title, which the assertion after the loop turns into a
	// failure that shows the whole output.
	nlohmann::json chart;
	for (const nlohmann::json& c : document["charts"]) {
		if (c["title"] == "crashes per kernel")
			chart = c;
	}
	ASSERT_FALSE(chart.is_null()) << json.out;
	EXPECT_EQ(chart["unit"], "runs");
	const struct {
		const char* caption;
		int crashes, boots;
		const char *first, *last;
	} expected[] = {
		{"6.1.0-10", 1, 2, "2000-01-01T01:00:00+00:00", "2000-01-02T00:00:00+00:00"},
		{"6.1.0-11", 2, 3, "2000-01-03T00:00:00+00:00", "2000-01-05T00:00:00+00:00"},
		{"6.5.0-1", 0, 2, "2000-01-06T00:00:00+00:00", "2000-01-07T00:00:00+00:00"},
		{"unknown", 0, 1, "2000-01-06T02:00:00+00:00", "2000-01-06T02:00:00+00:00"},
	};
	ASSERT_EQ(chart["columns"].size(), 4u);
	for (size_t i = 0; i < 4; i++) {
		SCOPED_TRACE(i);
		const nlohmann::json& column = chart["columns"][i];
		// The chart names the unknown release in its caption, unlike the kernel table, where it is
		// null.
		EXPECT_EQ(column["caption"], expected[i].caption);
		EXPECT_EQ(column["value"], expected[i].crashes);
		EXPECT_EQ(column["quantity"], expected[i].crashes);
		EXPECT_EQ(column["boots"], expected[i].boots);
		EXPECT_EQ(column["first_boot"], expected[i].first);
		EXPECT_EQ(column["last_boot"], expected[i].last);
	}

	const std::string page = dir.File("chart.html");
	ASSERT_EQ(Run({"--html", page}).status, 0);
	const std::vector<uint8> bytes = ReadBytes(page);
	const std::string html(bytes.begin(), bytes.end());
	EXPECT_NE(html.find("<figcaption>crashes per kernel <small>"), std::string::npos);
	// The tooltip rounds the rate to whole percent, 66.67 to 67, and writes dates day first
	// without seconds.
	EXPECT_NE(html.find("<title>6.1.0-11: 2 crashes in 3 boots, crash rate 67 %, first boot "
						"03.01.2000 00:00, last boot 05.01.2000 00:00</title>"),
		std::string::npos)
		<< html;
	EXPECT_NE(html.find("<title>unknown: 0 crashes in 1 boot, crash rate 0 %, first boot "
						"06.01.2000 02:00, last boot 06.01.2000 02:00</title>"),
		std::string::npos);
}

// The first run slept from 01:30 to 02:00: sleep as off takes that half hour
// from the hour profile's 01 column and from the day timeline's first day,
// but not from the run lengths; without facts it changes nothing.
TEST_F(ReportFacts, AwakeSpreadsOnlyTheTimeAwake)
{
	WriteThreeRuns();
	// Returns a copy of the chart with this title, or null if there is none. Indexing into that
	// null gives null again, so a missing chart fails the comparison with a number and doesn't
	// crash.
	auto chart = [](const nlohmann::json& document, const std::string& title) {
		for (const nlohmann::json& chart : document["charts"]) {
			if (chart["title"] == title)
				return chart;
		}
		return nlohmann::json();
	};
	const std::string plainText = Run({"--timelines"}).out;
	EXPECT_EQ(Run({"--timelines", "--awake"}).out, plainText);

	WriteFacts();
	// The facts are there for this run too. Without --awake they leave the charts' times as they
	// are.
	const nlohmann::json raw = nlohmann::json::parse(Run({"--json"}).out);
	ReportRun run = Run({"--json", "--awake"});
	ASSERT_EQ(run.status, 0) << run.err;
	const nlohmann::json awake = nlohmann::json::parse(run.out);
	// 01:00 to 02:00 on the 1st and 01:00 to 01:30 on the 4th.
	EXPECT_EQ(chart(raw, "minutes per hour (1 day)")["columns"][1]["value"], 5400);
	// Column 1 is the hour from 01:00: its 5400 s lose the 1800 s asleep. The next column, 02:00
	// to 03:00, was spent awake and keeps its full hour.
	EXPECT_EQ(chart(awake, "minutes per hour (1 day)")["columns"][1]["value"], 3600);
	EXPECT_EQ(chart(awake, "minutes per hour (1 day)")["columns"][2]["value"], 3600);
	EXPECT_EQ(chart(raw, "endless day")["columns"][0]["value"], 7200);
	// The whole first run lies in this column: 7200 s less the 1800 s asleep.
	EXPECT_EQ(chart(awake, "endless day")["columns"][0]["value"], 5400);
	EXPECT_EQ(chart(awake, "average runtime"), chart(raw, "average runtime"));
	EXPECT_EQ(chart(awake, "shutdown reasons"), chart(raw, "shutdown reasons"));
	// The summary and the runs stay the real ones.
	EXPECT_EQ(awake["summary"], raw["summary"]);
}

// Sleep as off is said by every format that shows charts, where the facts
// let it change them; without facts the output stays as it is.
TEST_F(ReportFacts, EveryFormatOfAwakeChartsSaysSo)
{
	WriteThreeRuns();
	const std::string page = dir.File("awake.html");
	struct Case {
		std::vector<std::string> arguments;
		const char* marker;
		bool toFile;
	} cases[] = {
		{{}, "\nthe charts count the time awake only: sleep as off\n", false},
		{{"--json"}, "\"awake_only\": true", false},
		{{"--html", page},
			"<p class=\"mode\">the charts count the time awake only: sleep as off.</p>", true},
	};
	// The pass without facts has to come first, because the facts file, once written, stays for
	// the rest of the test.
	for (const bool facts : {false, true}) {
		if (facts)
			WriteFacts();
		for (const Case& c : cases) {
			for (const bool awake : {true, false}) {
				SCOPED_TRACE(c.marker + std::string(awake ? " with --awake" : " without")
					+ (facts ? ", facts" : ", no facts"));
				// A copy, so that --awake added in one round doesn't carry over to the next.
				std::vector<std::string> arguments = c.arguments;
				if (awake)
					arguments.push_back("--awake");
				ReportRun run = Run(arguments);
				ASSERT_EQ(run.status, 0) << run.err;
				std::string text = run.out;
				if (c.toFile) {
					const std::vector<uint8> bytes = ReadBytes(page);
					text.assign(bytes.begin(), bytes.end());
				}
				EXPECT_EQ(text.find(c.marker) != std::string::npos, awake && facts);
				// Wider than the marker: with the mode off, JSON has to leave the key out and not
				// write it as false.
				EXPECT_EQ(text.find("awake only") != std::string::npos
						|| text.find("awake_only") != std::string::npos,
					awake && facts);
			}
		}
	}
}

TEST_F(ReportFacts, BootsStampedAfterThePresentAreFlagged)
{
	// The second boot is stamped 400 days after the first of January 2000, more than a year past
	// the fixed present.
	WriteBytes(LogPath(),
		LogBytes(
			{{kT + 3600, 0}, {kT + 7200, 1}, {kT + 400 * kDay, 0}, {kT + 400 * kDay + 60, 1}}));
	ReportRun text = Run({"--summary"});
	ASSERT_EQ(text.status, 0) << text.err;
	EXPECT_NE(text.out.find("  future      1 boot stamped after the present (a clock set wrong)\n"),
		std::string::npos)
		<< text.out;
	ReportRun json = Run({"--json"});
	EXPECT_EQ(nlohmann::json::parse(json.out)["summary"]["future_boots"], 1);

	// Overwrites the log with one that ends before the present. The line is then left out, not
	// shown with a zero.
	WriteThreeRuns();
	EXPECT_EQ(Run({"--summary"}).out.find("future"), std::string::npos);
}

} // namespace
