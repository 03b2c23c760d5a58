// The summary window's rows of the boot facts and of boots stamped after
// the present: after the sixteen rows it always shows, and only when there
// is something to show.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "ChartModel.h"
#include "HostRecord.h"
#include "LogHistory.h"

namespace {

const int64 kT = 946684800; // 2000-01-01 00:00:00 UTC

std::vector<std::string> Lines(const LogHistory& log)
{
	return ComputeSlot(*ChartSlotOfKind(KIND_AVERAGE_UPTIME), log).lines;
}

TEST(SummaryFactsRows, FollowTheRowsOfEveryLog)
{
	setenv("TZ", "UTC", 1);
	LocalTime::ZoneChanged();
	// Two hours run in a span of four, half an hour of it asleep; a boot
	// stamped a year ahead.
	const std::vector<LogRecord> records = {Record(kT, 0), Record(kT + 7200, 1),
		Record(kT + 400 * 86400, 0), Record(kT + 400 * 86400 + 60, 1)};
	const LogHistory plain(records.data(), 2, kT + 4 * 3600);
	EXPECT_EQ(Lines(plain).size(), 17u);

	BootFactsTable table;
	ASSERT_TRUE(table.AddLine("{\"boot\":946684800,\"asleep\":946686600,\"awake\":946688400}"));
	const std::vector<std::string> withFacts
		= Lines(plain.WithFacts(EntryFacts(table, records.data(), 2)));
	ASSERT_EQ(withFacts.size(), 21u);
	EXPECT_EQ(std::vector<std::string>(withFacts.begin(), withFacts.begin() + 17), Lines(plain))
		<< "the rows before stay as they were, widths and all";
	EXPECT_EQ(withFacts[17], "time asleep                    0:30:00");
	EXPECT_EQ(withFacts[18], "asleep share                   12.50 %");
	EXPECT_EQ(withFacts[19], "awake share                    37.50 %");
	EXPECT_EQ(withFacts[20], "awake per run                  1:30:00");

	const LogHistory future(records.data(), 4, kT + 4 * 3600);
	const std::vector<std::string> flagged = Lines(future);
	ASSERT_EQ(flagged.size(), 18u);
	EXPECT_EQ(flagged.back().substr(0, 12), "future boots");
	EXPECT_EQ(flagged.back().back(), '1');
}

} // namespace
