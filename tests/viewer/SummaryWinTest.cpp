// The summary window's lines: the running boot's rows only while the log's
// last boot is still running.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "LogFixture.h"
#include "LogHistory.h"
#include "SummaryLines.h"
#include "UptimeSummary.h"

namespace {

class SummaryWindow : public LogFixture {
protected:
	// The value on the line of label, the padding between them left out.
	static std::string ValueOf(const std::vector<std::string>& lines, const std::string& label)
	{
		for (const std::string& line : lines) {
			if (line.rfind(label + "  ", 0) == 0)
				return line.substr(line.find_first_not_of(' ', label.size()));
		}
		return "no line " + label;
	}
};

TEST_F(SummaryWindow, ShowTheCurrentRunOnlyWhileTheLastBootRuns)
{
	const int64 now = Utc("2000-01-10 12:00:00");
	test_clock::ScopedPresent present(now);
	const int32 eight = Utc("2000-01-10 08:00:00");
	const int32 ten = Utc("2000-01-10 10:00:00");
	const struct {
		const char* name;
		std::vector<RecordSpec> records;
		const char* runningSince;
		const char* currentRun;
		const char* uptime;
	} cases[] = {
		{"shut down", {{eight, LOG_START}, {ten, LOG_SHUTDOWN}}, "-", "-", "2:00:00"},
		{"crashed", {{eight, LOG_START}, {ten, LOG_CRASH}}, "-", "-", "2:00:00"},
		{"running", {{eight, LOG_START}, {ten, LOG_SHUTDOWN}, {ten, LOG_START}},
			"10.01.2000 10:00:00", "2:00:00", "4:00:00"},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.name);
		const std::vector<std::string> lines
			= SummaryLines(SummaryRows(SummarizeLog(LogHistory::Of(Load(c.records), now))));
		EXPECT_EQ(ValueOf(lines, "running since"), c.runningSince);
		EXPECT_EQ(ValueOf(lines, "current run"), c.currentRun);
		EXPECT_EQ(ValueOf(lines, "uptime"), c.uptime);
	}
}

} // namespace
