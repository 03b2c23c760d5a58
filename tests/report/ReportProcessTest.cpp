// The real uptraq-report: exit codes, what goes to which stream, and the
// report of a log copied from another machine. The present is fixed for it
// by libfaketime.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "Process.h"
#include "ReportProcess.h"
#include "TempDir.h"

namespace {

const int32 kT = 946684800; // 2000-01-01 00:00:00 UTC, a Saturday
// How long a report given its ending may take to end, on a loaded machine.
const std::chrono::seconds kEndLimit(60);

// Runs the real program at a fixed present and in a fixed time zone, so that expected texts can be
// written out in full. Tests put their inputs and outputs under env and give the report tmp as its
// TMPDIR.
class ReportProgram : public testing::Test {
protected:
	// The environment of a report with the clock stopped at 2000-01-10
	// 12:00:00 UTC and its temporary files in a directory of the test's.
	std::vector<std::string> Environment() const
	{
		// The monotonic clock is left running, so that waits measured by it can still end while
		// the wall clock stands still.
		return {"LD_PRELOAD=" FAKETIME_LIBRARY, "FAKETIME=2000-01-10 12:00:00",
			"FAKETIME_DONT_FAKE_MONOTONIC=1", "TZ=UTC", "QT_QPA_PLATFORM=offscreen",
			"TMPDIR=" + tmp.Path(), "UPTRAQ_VIEWER=" UPTRAQ_VIEWER_PATH};
	}

	// Pictures are drawn by the viewer's program, when this build has one.
	static bool HasViewer() { return std::string(UPTRAQ_VIEWER_PATH) != ""; }

	// A FIFO that the test holds open for reading: a report writing into it
	// waits once the pipe is full, until the test reads or closes it.
	int OpenFifo(const std::string& path) const
	{
		// mkfifo fails on an existing path, so each FIFO of a test needs its own name. O_NONBLOCK
		// lets the open return before there is a writer, and O_CLOEXEC keeps the read end out of
		// the child: once the test closes it, no reader is left.
		if (mkfifo(path.c_str(), 0600) != 0)
			return -1;
		return open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
	}

	ReportRun Run(const std::vector<std::string>& arguments, const std::string& stdoutPath = "")
	{
		return RunProgram(UPTRAQ_REPORT_PATH, arguments, Environment(), stdoutPath);
	}

	// The names in directory, "." and ".." left out.
	static std::vector<std::string> Names(const std::string& directory)
	{
		// A directory that is missing or cannot be opened gives an empty list, just as an empty
		// one does. The order is whatever readdir yields, so callers that compare several names
		// sort them first.
		std::vector<std::string> names;
		if (DIR* dir = opendir(directory.c_str())) {
			while (const dirent* entry = readdir(dir)) {
				const std::string name = entry->d_name;
				if (name != "." && name != "..")
					names.push_back(name);
			}
			closedir(dir);
		}
		return names;
	}

	// A log of three finished runs, one of them ended by a crash.
	std::string SampleLog() const
	{
		// The file lies beside the machine's log, not in its place, so a test must pass it with
		// --log. The runs last 1:00:00, 0:10:00 and 1:30:00; kind 0 starts a run, 1 ends it by
		// shutdown and 2 by a crash.
		const std::string path = env.Dir().File("sample.log");
		WriteBytes(path,
			LogBytes({{kT + 3600, 0}, {kT + 7200, 1}, {kT + 86400, 0}, {kT + 86400 + 600, 2},
				{kT + 3 * 86400, 0}, {kT + 3 * 86400 + 5400, 1}}));
		return path;
	}

	static std::string FirstLine(const std::string& text)
	{
		// Without a newline find gives npos, and the whole text is returned.
		return text.substr(0, text.find('\n'));
	}

	IsolatedEnvironment env;
	// Kept apart from env's directory, so that whatever is found here after a run was left by the
	// report.
	TempDir tmp;
};

TEST_F(ReportProgram, AnUnusableCommandLineGivesOneLineAndTheUsageAndExitStatusTwo)
{
	// 0x10 is taken as a width of 0 and a height of 10, not as a hexadecimal number. The limit on
	// the product matters beside the one on the sides: 16384 x 16384 would be 268435456 pixels,
	// eight times what is allowed.
	struct Case {
		std::vector<std::string> arguments;
		const char* line;
	} cases[] = {
		{{"--bogus"}, "uptraq-report: unknown option '--bogus'"},
		{{"--png"}, "uptraq-report: --png needs a directory"},
		{{"--png", "d", "--size", "0x10"},
			"uptraq-report: bad --size '0x10': give WIDTHxHEIGHT, each side 1 to 16384 pixels, "
			"at most 33554432 pixels in all"},
		{{"--csv", "--metrics"},
			"uptraq-report: --csv and --metrics choose different outputs; give one"},
		{{"extra"}, "uptraq-report: unexpected argument 'extra'"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.line);
		ReportRun run = Run(c.arguments);
		EXPECT_EQ(run.status, 2);
		EXPECT_EQ(run.out, "");
		EXPECT_EQ(FirstLine(run.err), c.line);
		// The 21 characters are the length of the expected text. Without a newline npos + 1 wraps
		// to 0, so the comparison fails instead of substr throwing.
		EXPECT_EQ(run.err.substr(run.err.find('\n') + 1, 21), "Usage: uptraq-report ");
	}
}

TEST_F(ReportProgram, ALogThatCannotBeReadGivesOneLineAndExitStatusOne)
{
	const std::string missing = env.Dir().File("missing.log");
	// Linux lets a directory be opened for reading and fails the read itself, so a check of the
	// open alone would miss the second case. The lines are compared with all of standard error,
	// which rules out a usage text after them.
	struct Case {
		std::string file;
		std::string line;
	} cases[] = {
		{missing, "uptraq-report: cannot read " + missing + ": No such file or directory\n"},
		{env.Dir().Path(), "uptraq-report: cannot read " + env.Dir().Path() + ": Is a directory\n"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.file);
		ReportRun run = Run({"--log", c.file});
		EXPECT_EQ(run.status, 1);
		EXPECT_EQ(run.out, "");
		EXPECT_EQ(run.err, c.line);
	}
}

TEST_F(ReportProgram, PicturesWithoutTheViewerNameThePackageToInstall)
{
	std::vector<std::string> environment = Environment();
	// The old entry has to go first: RunProgram lets extra entries override inherited ones but
	// does not remove duplicates among the extra ones, and the child would get both.
	std::erase_if(environment,
		[](const std::string& entry) { return entry.starts_with("UPTRAQ_VIEWER="); });
	environment.push_back("UPTRAQ_VIEWER=" + env.Dir().File("no-viewer"));
	ReportRun run = RunProgram(UPTRAQ_REPORT_PATH,
		{"--png", env.Dir().File("pictures"), "--log", SampleLog()}, environment);
	EXPECT_EQ(run.status, 1);
	EXPECT_EQ(run.out, "");
	EXPECT_EQ(run.err,
		"uptraq-report: --png draws the charts with the viewer, which is not installed: install "
		"the package uptraq\n");
}

TEST_F(ReportProgram, PicturesAreDrawnByTheViewerOfTheReportsLogAndRange)
{
	if (!HasViewer())
		GTEST_SKIP() << "no viewer in this build";
	const std::string pictures = env.Dir().File("pictures");
	ReportRun run
		= Run({"--summary", "--png", pictures, "--until", "2000-01-03", "--log", SampleLog()});
	EXPECT_EQ(run.status, 0) << run.err;
	EXPECT_EQ(run.err, "");
	EXPECT_EQ(FirstLine(run.out), "summary");
	std::vector<std::string> names = Names(pictures);
	// Sorted as text, not by number: '-' comes before '0', and '1' before '2', so
	// 10-crashes-per-kernel.png stands between 1- and 2-.
	std::sort(names.begin(), names.end());
	EXPECT_EQ(names,
		(std::vector<std::string>{"0-hours-per-day-1-week.png", "1-hours-per-day-1-year.png",
			"10-crashes-per-kernel.png", "2-shutdown-reasons.png", "3-minutes-per-hour-1-day.png",
			"5-average-runtime.png", "6-endless-day.png", "7-endless-week.png",
			"9-endless-month.png"}));
	EXPECT_EQ(Names(tmp.Path()), std::vector<std::string>());
}

TEST_F(ReportProgram, AReaderThatGoesAwayEndsTheReportQuietly)
{
	// 20000 runs of 500 s, one every 1000 s, the last ending 500 s before kT. At about 63 bytes a
	// line the list comes to some 1.2 MB, far more than a pipe's usual 64 KiB, so the report is
	// still writing when the reader goes.
	std::vector<RecordSpec> records;
	for (int32 i = 0; i < 20000; i++) {
		records.push_back({kT - 20000 * 1000 + i * 1000, 0});
		records.push_back({kT - 20000 * 1000 + i * 1000 + 500, 1});
	}
	const std::string large = env.Dir().File("large.log");
	WriteBytes(large, LogBytes(records));
	const std::string fifo = env.Dir().File("out");
	const int reader = OpenFifo(fifo);
	ASSERT_GE(reader, 0);
	ChildProcess report(UPTRAQ_REPORT_PATH, Environment(), {"--list", "--log", large},
		{"/dev/null", fifo, "/dev/null"});
	// As head -c 10 does: reads a little, then goes.
	char start[10];
	size_t got = 0;
	const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
	while (got < sizeof start && std::chrono::steady_clock::now() < deadline) {
		// The read end does not block: 0 means that no writer has opened the FIFO yet, and -1 that
		// nothing is waiting in it. Both lead to another try until the deadline.
		const ssize_t n = read(reader, start + got, sizeof start - got);
		if (n > 0)
			got += static_cast<size_t>(n);
		else
			std::this_thread::sleep_for(std::chrono::milliseconds(1));
	}
	// Ten bytes: "summary", its newline and the indent of the next line.
	ASSERT_EQ(std::string(start, got), "summary\n  ");
	// This was the last read end, so the report's next write raises SIGPIPE.
	close(reader);
	EXPECT_EQ(report.Wait(kEndLimit), 128 + SIGPIPE);
	EXPECT_EQ(Names(tmp.Path()), std::vector<std::string>());
}

TEST_F(ReportProgram, PicturesThatCannotBeWrittenGiveOneLineAndExitStatusOne)
{
	// A regular file takes the name, so it can be neither created nor used as a directory.
	WriteBytes(env.Dir().File("taken"), {1});
	ReportRun run = Run({"--png", env.Dir().File("taken")});
	EXPECT_EQ(run.status, 1);
	EXPECT_EQ(run.out, "");
	EXPECT_EQ(run.err,
		"uptraq-report: cannot use the directory " + env.Dir().File("taken")
			+ ": Not a directory\n");
}

TEST_F(ReportProgram, AReportThatCannotBeWrittenIsAFailure)
{
	// /dev/full opens normally and fails each write with ENOSPC. A short report may sit in a
	// buffer until the end, so the error of the last flush has to count too.
	ReportRun run = Run({"--log", SampleLog()}, "/dev/full");
	EXPECT_EQ(run.status, 1);
	EXPECT_NE(run.err.find("uptraq-report: cannot write the report: No space left on device\n"),
		std::string::npos)
		<< run.err;
}

TEST_F(ReportProgram, HelpAndVersionGoToStandardOutput)
{
	ReportRun help = Run({"--help"});
	EXPECT_EQ(help.status, 0);
	// rfind with position 0 can match at the start alone, which makes it a test for a prefix.
	EXPECT_EQ(help.out.rfind("Usage: uptraq-report ", 0), 0u);
	EXPECT_NE(help.out.find("--metrics"), std::string::npos);
	EXPECT_EQ(help.err, "");

	ReportRun version = Run({"--version"});
	EXPECT_EQ(version.status, 0);
	EXPECT_EQ(version.out, "uptraq-report 0.6.0\n");
}

TEST_F(ReportProgram, StandardOutputHoldsTheReportAndStandardErrorStaysEmpty)
{
	ReportRun run = Run({"--log", SampleLog()});
	EXPECT_EQ(run.status, 0) << run.err;
	EXPECT_EQ(FirstLine(run.out), "summary");
	EXPECT_EQ(run.out.find("Start"), std::string::npos) << run.out;
	EXPECT_EQ(run.err, "") << "the windows' diagnostic lines are not the report's";
	EXPECT_NE(run.out.find("shutdown reasons\n  crash     1 run\n  shutdown  2 runs\n"),
		std::string::npos)
		<< run.out;
}

TEST_F(ReportProgram, ListAddsOneLinePerRun)
{
	ReportRun run = Run({"--list", "--log", SampleLog()});
	EXPECT_EQ(run.status, 0) << run.err;
	// The newline before the heading and the empty line after the third run pin the whole section,
	// so an additional run before or after these would fail the test.
	EXPECT_NE(run.out.find("\nLogfile\n"
						   "  01.01.2000 01:00:00 - 01.01.2000 02:00:00 - 1:00:00 shutdown\n"
						   "  02.01.2000 00:00:00 - 02.01.2000 00:10:00 - 0:10:00 crash\n"
						   "  04.01.2000 00:00:00 - 04.01.2000 01:30:00 - 1:30:00 shutdown\n\n"),
		std::string::npos)
		<< run.out;
}

TEST_F(ReportProgram, ThisMachinesMissingLogIsReportedAsAnEmptyLog)
{
	ReportRun run = Run({});
	EXPECT_EQ(run.status, 0) << run.err;
	EXPECT_NE(run.out.find("shutdown reasons\n  crash     0 runs\n  shutdown  0 runs\n"),
		std::string::npos)
		<< run.out;
	// The timelines of an empty log have no columns.
	ReportRun timelines = Run({"--timelines"});
	EXPECT_NE(timelines.out.find("\nendless day\n\nendless week\n"), std::string::npos)
		<< timelines.out;
	// Reading a log that does not exist must not create it.
	EXPECT_FALSE(FileExists(env.LogPath()));
}

TEST_F(ReportProgram, StandardErrorStaysEmptyWithoutDisplayOrRuntimeDirectory)
{
	// As from cron: no display, no runtime directory, no platform chosen.
	const std::vector<std::string> environment = {"LD_PRELOAD=" FAKETIME_LIBRARY,
		"FAKETIME=2000-01-10 12:00:00", "FAKETIME_DONT_FAKE_MONOTONIC=1", "TZ=UTC",
		"QT_QPA_PLATFORM=", "XDG_RUNTIME_DIR=", "DISPLAY=", "WAYLAND_DISPLAY="};
	ReportRun run
		= RunProgram(UPTRAQ_REPORT_PATH, {"--metrics", "--log", SampleLog()}, environment);
	EXPECT_EQ(run.status, 0);
	EXPECT_EQ(run.err, "");
	EXPECT_NE(run.out.find("uptraq_log_crashes 1\n"), std::string::npos) << run.out;
	// A report that builds the windows, all of them.
	ReportRun text = RunProgram(UPTRAQ_REPORT_PATH, {"--timelines", "--list", "--log", SampleLog()},
		environment);
	EXPECT_EQ(text.status, 0);
	EXPECT_EQ(text.err, "");
	EXPECT_EQ(FirstLine(text.out), "summary");
}

TEST_F(ReportProgram, TheSummaryAloneNamesEveryFigure)
{
	ReportRun run = Run({"--summary", "--log", SampleLog()});
	EXPECT_EQ(run.status, 0) << run.err;
	// The span runs from the first start to the present, 227 hours or 817200 s. Uptime is 3600 +
	// 600 + 5400 = 9600 s, which is 1.17 % of it and averages 3200 s (0:53:20) over three runs.
	// The downtimes are the two gaps between runs, 22:00:00 and 1d 23:50:00; the time since the
	// last run adds to the downtime total but is not a third gap.
	EXPECT_EQ(run.out,
		"summary\n"
		"  span        2000-01-01 01:00:00 to 2000-01-10 12:00:00 (9d 11:00:00)\n"
		"  boots       3 (2 shutdowns, 1 crash)\n"
		"  uptime      2:40:00 (1.17 %)\n"
		"  downtime    9d 08:20:00 (98.83 %)\n"
		"  runs        3, average 0:53:20, longest 1:30:00, shortest 0:10:00\n"
		"  downtimes   2, average 1d 10:55:00, longest 1d 23:50:00, shortest 22:00:00\n"
		"  running     no\n"
		"  last crash  2000-01-02 00:10:00\n");
}

TEST_F(ReportProgram, TheTextShowsTheSummaryAndTheProfilesAndTimelinesOnlyWhenAsked)
{
	// Collects the section titles, the lines that are neither empty nor indented. A last line
	// without a newline is taken too, and then ends the loop.
	auto titles = [](const std::string& text) {
		std::vector<std::string> found;
		size_t at = 0;
		while (at < text.size()) {
			const size_t end = text.find('\n', at);
			const std::string line = text.substr(at, end - at);
			if (!line.empty() && line[0] != ' ')
				found.push_back(line);
			at = end == std::string::npos ? text.size() : end + 1;
		}
		return found;
	};
	const std::vector<std::string> profiles
		= {"summary", "hours per day (1 week)", "hours per day (1 year)", "shutdown reasons",
			"minutes per hour (1 day)", "average runtime"};
	ReportRun run = Run({"--log", SampleLog()});
	// The crashes per kernel come after the timelines when these are asked for, so that title is
	// not part of the common list but added to each expectation.
	std::vector<std::string> charts = profiles;
	charts.push_back("crashes per kernel");
	EXPECT_EQ(titles(run.out), charts);
	EXPECT_LE(LineCount(run.out), 60);
	// 9600 s of uptime over the ten days from 1 to 10 January make 960 s, or 0:16, a day.
	EXPECT_NE(run.out.find("  JAN  0:16 h:mm per day (960 s)"), std::string::npos) << run.out;

	std::vector<std::string> all = profiles;
	all.insert(all.end(), {"endless day", "endless week", "endless month", "crashes per kernel"});
	EXPECT_EQ(titles(Run({"--timelines", "--log", SampleLog()}).out), all);
}

TEST_F(ReportProgram, ARangeLimitsTheReportAndCutsTheRunsCrossingIt)
{
	// The first run ends before the range, the second lies inside with 600 s, and the third is cut
	// at 00:30 to 1800 s. These 2400 s are 1.37 % of the span of 174600 s. A run cut by the end of
	// the range is shown as still running.
	ReportRun run = Run({"--summary", "--since", "2000-01-02", "--until", "2000-01-04T00:30",
		"--log", SampleLog()});
	EXPECT_EQ(run.status, 0) << run.err;
	EXPECT_EQ(FirstLine(run.out.substr(run.out.find('\n') + 1)),
		"  span        2000-01-02 00:00:00 to 2000-01-04 00:30:00 (2d 00:30:00)");
	EXPECT_NE(run.out.find("  uptime      0:40:00 (1.37 %)\n"), std::string::npos) << run.out;
	EXPECT_NE(run.out.find("  running     since 2000-01-04 00:00:00 (0:30:00)\n"),
		std::string::npos)
		<< run.out;

	// From 3 January on one run is left, and it is numbered from 0 within the range. The endless
	// day begins on 4 January, the day of that run, and not on the day given.
	ReportRun csv = Run({"--csv", "--list", "--since=2000-01-03", "--log", SampleLog()});
	EXPECT_NE(csv.out.find("\nruns,0,,,,,,,2000-01-04T00:00:00+00:00,"
						   "2000-01-04T01:30:00+00:00,5400,shutdown\n"),
		std::string::npos)
		<< csv.out;
	EXPECT_EQ(csv.out.find("runs,1,"), std::string::npos) << csv.out;
	EXPECT_NE(csv.out.find("endless day,0,04.01.2000,2000-01-04,"), std::string::npos) << csv.out;
}

TEST_F(ReportProgram, ABadRangeIsAnUnusableCommandLine)
{
	// 2000-02-30 has the right form but names no day, as February 2000 had 29. The pair at 12:00
	// is one instant in two notations: equal ends are refused, not taken as an empty range.
	struct Case {
		std::vector<std::string> arguments;
		const char* line;
	} cases[] = {
		{{"--since", "yesterday"},
			"uptraq-report: bad --since 'yesterday': give YYYY-MM-DD[THH:MM[:SS]] or DD.MM.YYYY[ "
			"HH:MM[:SS]]"},
		{{"--until", "2000-02-30"},
			"uptraq-report: bad --until '2000-02-30': give YYYY-MM-DD[THH:MM[:SS]] or DD.MM.YYYY[ "
			"HH:MM[:SS]]"},
		{{"--since", "2000-01-05T12:00", "--until", "2000-01-05 12:00"},
			"uptraq-report: --since must come before --until"},
		{{"--metrics", "--since", "2000-01-05"},
			"uptraq-report: --since does not apply to --metrics"},
		{{"--summary", "--list"}, "uptraq-report: --list does not apply to --summary"},
		{{"--json", "--html", "x.html"},
			"uptraq-report: --json and --html choose different outputs; give one"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.line);
		ReportRun run = Run(c.arguments);
		EXPECT_EQ(run.status, 2);
		EXPECT_EQ(FirstLine(run.err), c.line);
	}
}

TEST_F(ReportProgram, TheHtmlPageGoesToItsFileAndNothingToStandardOutput)
{
	const std::string page = env.Dir().File("report.html");
	ReportRun run = Run({"--html", page, "--log", SampleLog()});
	EXPECT_EQ(run.status, 0) << run.err;
	EXPECT_EQ(run.out, "");
	const std::vector<uint8> bytes = ReadBytes(page);
	const std::string html(bytes.begin(), bytes.end());
	EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u);
	// One crash among three runs is 33 %.
	EXPECT_NE(html.find("<title>crash: 1 run, 33 % of all</title>"), std::string::npos);
}

// Given a disk with no room left, a picture or a page that cannot be
// written ends the report with its reason and leaves no file, not even an
// empty one. Needs root for the small tmpfs.
TEST_F(ReportProgram, AFullDiskFailsTheReportAndLeavesNoFile)
{
	const std::string disk = env.Dir().File("disk");
	ASSERT_EQ(mkdir(disk.c_str(), 0700), 0);
	if (geteuid() != 0 || mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0)
		GTEST_SKIP() << "needs root to mount a tmpfs";
	// Also unmounts when an assertion returns early, and does so before the fixture removes the
	// directory around it. MNT_DETACH works even while something still uses the disk.
	struct Unmount {
		std::string path;
		~Unmount() { umount2(path.c_str(), MNT_DETACH); }
	} unmount{disk};
	// Fill the disk, then make room for a directory entry or two only.
	const std::string filler = disk + "/filler";
	const int fd = open(filler.c_str(), O_WRONLY | O_CREAT, 0600);
	ASSERT_GE(fd, 0);
	// The loop ends when a write fails; 64 KiB hold 16 such blocks. A tmpfs counts file contents
	// against its size, so new names can still be made on the full disk and the failure comes with
	// the first contents.
	const std::vector<char> block(4096, 'x');
	while (write(fd, block.data(), block.size()) > 0) {
	}
	close(fd);
	ASSERT_EQ(mkdir((disk + "/pictures").c_str(), 0755), 0);

	struct Case {
		std::vector<std::string> arguments;
		std::string line;
		std::string directory;
	} cases[] = {
		{{"--png", disk + "/pictures"},
			"uptraq-report: cannot write " + disk
				+ "/pictures/0-hours-per-day-1-week.png: No space left on device\n",
			disk + "/pictures"},
		{{"--html", disk + "/report.html"},
			"uptraq-report: cannot write " + disk + "/report.html: No space left on device\n",
			disk},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.line);
		if (c.arguments.front() == "--png" && !HasViewer())
			continue;
		std::vector<std::string> arguments = c.arguments;
		// The log and the temporary directory lie outside the small disk, so it is the output that
		// meets the lack of room.
		arguments.insert(arguments.end(), {"--log", SampleLog()});
		ReportRun run = Run(arguments);
		EXPECT_EQ(run.status, 1);
		EXPECT_NE(run.err.find(c.line), std::string::npos) << run.err;
		std::vector<std::string> left = Names(c.directory);
		// These two were put there by the test; anything else is a leftover of the report.
		std::erase_if(left,
			[](const std::string& name) { return name == "filler" || name == "pictures"; });
		EXPECT_EQ(left, std::vector<std::string>()) << "left behind";
	}
	EXPECT_EQ(Names(tmp.Path()), std::vector<std::string>());
}

// Given a report under way on a large log, its pictures being drawn by the
// viewer or its runs waiting to be read, SIGINT, SIGTERM and SIGHUP end it
// at once with their exit status, and its temporary files go, the viewer's
// lock and socket in its runtime directory too.
TEST_F(ReportProgram, TerminationSignalsEndALongReportAndItsTemporaryFilesGo)
{
	// 400000 runs over some 12.7 years up to kT. The products stay within int32: 400000 * 1000 is
	// 400 million, less than kT itself.
	std::vector<RecordSpec> records;
	for (int32 i = 0; i < 400000; i++) {
		records.push_back({kT - 400000 * 1000 + i * 1000, 0});
		records.push_back({kT - 400000 * 1000 + i * 1000 + 500, 1});
	}
	const std::string large = env.Dir().File("large.log");
	WriteBytes(large, LogBytes(records));

	struct Case {
		int signal;
		bool pictures;
		// Started as a shell starts a job in the background: with SIGINT
		// ignored, which the viewer it runs would inherit.
		bool inBackground;
	} cases[] = {
		{SIGINT, false, false},
		{SIGINT, true, false},
		{SIGTERM, false, false},
		{SIGTERM, true, false},
		{SIGHUP, false, false},
		{SIGHUP, true, false},
		{SIGINT, true, true},
	};
	for (const Case& c : cases) {
		const int signal = c.signal;
		const bool pictures = c.pictures;
		{
			SCOPED_TRACE(std::to_string(signal) + (pictures ? " with pictures" : "")
				+ (c.inBackground ? " in the background" : ""));
			if (pictures && !HasViewer())
				continue;
			// Signal, pictures and background together make the name unique, as in 2, 2-png and
			// 2-png-bg, so no case finds the FIFO or pictures of another.
			const std::string name
				= std::to_string(signal) + (pictures ? "-png" : "") + (c.inBackground ? "-bg" : "");
			const std::string fifo = env.Dir().File("out-" + name);
			const int reader = OpenFifo(fifo);
			ASSERT_GE(reader, 0);
			// A directory of the case's own: a picture in it says that this
			// report runs, and so takes the signals (one ignored before then
			// would be lost).
			const std::string directory = env.Dir().File("pictures-" + name);
			std::vector<std::string> arguments = {"--json", "--list", "--log", large};
			if (pictures)
				arguments.insert(arguments.end(), {"--png", directory});
			// An ignored signal stays ignored across exec, while a handler would be reset to the
			// default. The child is started between the two calls, and the test's own handling is
			// restored right after.
			void (*before)(int) = c.inBackground ? std::signal(SIGINT, SIG_IGN) : nullptr;
			ChildProcess report(UPTRAQ_REPORT_PATH, Environment(), arguments,
				{"/dev/null", fifo, "/dev/null"});
			if (c.inBackground)
				std::signal(SIGINT, before);
			// Under way: a picture begun, or the report in the pipe, which it
			// cannot finish while nobody reads.
			auto underWay = [&] {
				int waiting = 0;
				return pictures ? !Names(directory).empty()
								: ioctl(reader, FIONREAD, &waiting) == 0 && waiting > 0;
			};
			const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
			while (!underWay() && std::chrono::steady_clock::now() < deadline)
				std::this_thread::sleep_for(std::chrono::milliseconds(2));
			// Asked once more, because the loop above also ends at its deadline.
			ASSERT_TRUE(underWay());
			report.Signal(signal);
			// The status follows the signal: 130 for SIGINT, 143 for SIGTERM and 129 for SIGHUP.
			// The reader is closed after this wait, as closing it earlier could end the report by
			// SIGPIPE instead.
			EXPECT_EQ(report.Wait(kEndLimit), 128 + signal);
			close(reader);
			EXPECT_EQ(Names(tmp.Path()), std::vector<std::string>());
			// Finished pictures end in .png and may stay; a name with something after .png. is a
			// file that was still being written. Without pictures the directory does not exist and
			// the loop has nothing to check.
			for (const std::string& name : Names(directory))
				EXPECT_EQ(name.find(".png."), std::string::npos) << name << " left behind";
		}
	}
}

} // namespace
