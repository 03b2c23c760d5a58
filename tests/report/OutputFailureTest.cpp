// Given standard output on a full disk, every program whose output is what
// it was asked for says so and exits 1, instead of a silent success.
#include <gtest/gtest.h>

#include "ReportProcess.h"
#include "TempDir.h"

namespace {

TEST(ProgramOutput, AFullStandardOutputIsAFailureInEveryProgram)
{
	struct Case {
		const char* program;
		const char* path;
		std::vector<std::string> arguments;
	} cases[] = {
		{"uptraq-report", UPTRAQ_REPORT_PATH, {"--help"}},
		{"uptraq-report", UPTRAQ_REPORT_PATH, {"--version"}},
		{"uptraq-metrics", UPTRAQ_METRICS_PATH, {"--help"}},
		{"uptraq-import", UPTRAQ_IMPORT_PATH, {"--help"}},
		{"uptraq-import", UPTRAQ_IMPORT_PATH, {"--version"}},
		{"uptraqd", UPTRAQD_PATH, {"--help"}},
		{"uptraqd", UPTRAQD_PATH, {"--version"}},
		{"uptraqd", UPTRAQD_PATH, {"--check"}},
	};
	IsolatedEnvironment env;
	for (const Case& c : cases) {
		SCOPED_TRACE(std::string(c.program) + " " + c.arguments[0]);
		const ReportRun run = RunProgram(c.path, c.arguments, {}, "/dev/full");
		EXPECT_EQ(run.status, 1);
		EXPECT_EQ(run.err, std::string(c.program) + ": cannot write: No space left on device\n");
	}
}

} // namespace
