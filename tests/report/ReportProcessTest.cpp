// The real uptraq-report: exit codes, what goes to which stream, and the
// report of a log copied from another machine. The present is fixed for it
// by libfaketime.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "ReportProcess.h"
#include "TempDir.h"

namespace {

const int32 kT = 946684800;  // 2000-01-01 00:00:00 UTC, a Saturday

class ReportProgram : public testing::Test {
protected:
	// Runs the report with the clock stopped at 2000-01-10 12:00:00 UTC.
	ReportRun Run(const std::vector<std::string>& arguments, const std::string& stdoutPath = "")
	{
		return RunProgram(UPTRAQ_REPORT_PATH, arguments,
			{"LD_PRELOAD=" FAKETIME_LIBRARY, "FAKETIME=2000-01-10 12:00:00",
				"FAKETIME_DONT_FAKE_MONOTONIC=1", "TZ=UTC", "QT_QPA_PLATFORM=offscreen"},
			stdoutPath);
	}

	// A log of three finished runs, one of them ended by a crash.
	std::string SampleLog() const
	{
		const std::string path = env.Dir().File("sample.log");
		WriteBytes(path, LogBytes({{kT + 3600, 0}, {kT + 7200, 1}, {kT + 86400, 0},
			{kT + 86400 + 600, 2}, {kT + 3 * 86400, 0}, {kT + 3 * 86400 + 5400, 1}}));
		return path;
	}

	static std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

	IsolatedEnvironment env;
};

TEST_F(ReportProgram, AnUnusableCommandLineGivesOneLineAndTheUsageAndExitStatusTwo)
{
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
		EXPECT_EQ(run.err.substr(run.err.find('\n') + 1, 21), "Usage: uptraq-report ");
	}
}

TEST_F(ReportProgram, ALogThatCannotBeReadGivesOneLineAndExitStatusOne)
{
	const std::string missing = env.Dir().File("missing.log");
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

TEST_F(ReportProgram, PicturesThatCannotBeWrittenGiveOneLineAndExitStatusOne)
{
	WriteBytes(env.Dir().File("taken"), {1});
	ReportRun run = Run({"--png", env.Dir().File("taken")});
	EXPECT_EQ(run.status, 1);
	EXPECT_EQ(run.out, "");
	EXPECT_EQ(run.err,
		"uptraq-report: cannot use the directory " + env.Dir().File("taken") + ": Not a directory\n");
}

TEST_F(ReportProgram, AReportThatCannotBeWrittenIsAFailure)
{
	ReportRun run = Run({"--log", SampleLog()}, "/dev/full");
	EXPECT_EQ(run.status, 1);
	EXPECT_NE(run.err.find("uptraq-report: cannot write the report: No space left on device\n"),
		std::string::npos) << run.err;
}

TEST_F(ReportProgram, HelpAndVersionGoToStandardOutput)
{
	ReportRun help = Run({"--help"});
	EXPECT_EQ(help.status, 0);
	EXPECT_EQ(help.out.rfind("Usage: uptraq-report ", 0), 0u);
	EXPECT_NE(help.out.find("--metrics"), std::string::npos);
	EXPECT_EQ(help.err, "");

	ReportRun version = Run({"--version"});
	EXPECT_EQ(version.status, 0);
	EXPECT_EQ(version.out, "uptraq-report 0.5.0\n");
}

TEST_F(ReportProgram, StandardOutputHoldsTheReportAndTheWindowsLinesGoToStandardError)
{
	ReportRun run = Run({"--log", SampleLog()});
	EXPECT_EQ(run.status, 0) << run.err;
	EXPECT_EQ(FirstLine(run.out), "hours per day (1 week)");
	EXPECT_EQ(run.out.find("Start"), std::string::npos) << run.out;
	EXPECT_NE(run.err.find("Start DayWin \n"), std::string::npos) << run.err;
	EXPECT_NE(run.err.find("Start EndlDayWin balkenanzahl:10\n"), std::string::npos) << run.err;
	EXPECT_NE(run.out.find("shutdown reasons\n  crash     1 (1 / 1)  1\n"
						   "  shutdown  2 (2 / 1)  2\n"),
		std::string::npos) << run.out;
}

TEST_F(ReportProgram, ListAddsOneLinePerRun)
{
	ReportRun run = Run({"--list", "--log", SampleLog()});
	EXPECT_EQ(run.status, 0) << run.err;
	EXPECT_NE(run.out.find("\nLogfile\n"
						   "  01.01.2000 01:00:00 - 01.01.2000 02:00:00 - 1:00:00\n"
						   "  02.01.2000 00:00:00 - 02.01.2000 00:10:00 - 0:10:00\n"
						   "  04.01.2000 00:00:00 - 04.01.2000 01:30:00 - 1:30:00\n\n"),
		std::string::npos) << run.out;
}

TEST_F(ReportProgram, ThisMachinesMissingLogIsReportedAsAnEmptyLog)
{
	ReportRun run = Run({});
	EXPECT_EQ(run.status, 0) << run.err;
	EXPECT_NE(run.out.find("shutdown reasons\n  crash     0 (0 / 1)  0\n"
						   "  shutdown  0 (0 / 1)  0\n"),
		std::string::npos) << run.out;
	// The timelines of an empty log have no columns.
	EXPECT_NE(run.out.find("\nendless day\n\nendless week\n"), std::string::npos) << run.out;
	EXPECT_FALSE(FileExists(env.LogPath()));
}

TEST_F(ReportProgram, StandardErrorStaysEmptyWithoutDisplayOrRuntimeDirectory)
{
	// As from cron: no display, no runtime directory, no platform chosen.
	ReportRun run = RunProgram(UPTRAQ_REPORT_PATH, {"--metrics", "--log", SampleLog()},
		{"LD_PRELOAD=" FAKETIME_LIBRARY, "FAKETIME=2000-01-10 12:00:00",
			"FAKETIME_DONT_FAKE_MONOTONIC=1", "TZ=UTC", "QT_QPA_PLATFORM=", "XDG_RUNTIME_DIR=",
			"DISPLAY=", "WAYLAND_DISPLAY="});
	EXPECT_EQ(run.status, 0);
	EXPECT_EQ(run.err, "");
	EXPECT_NE(run.out.find("uptraq_crashes_total 1\n"), std::string::npos) << run.out;
}

} // namespace
