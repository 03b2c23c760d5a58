// The charts of an imported history show what the fixture holds: counted
// here from the fixture's own table, read back from the real report.
#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <sstream>

#include "HistoryFixture.h"
#include "ImportProgram.h"

namespace {

// Decides which fixture a boot is written to: JournalOnly keeps it out of wtmp, WtmpOnly out of
// the journal, and BothKnow writes it to both, where the import must count it once.
enum Known { JournalOnly, WtmpOnly, BothKnow };

struct TrueBoot {
	int64 start; // after ImportProgram::kT
	int64 seconds;
	bool clean;
	Known known;
};

const int64 kDay = 86400;
const int64 kHour = 3600;

// Six days of boots, none across midnight; the last is the log's own.
const TrueBoot kHistory[] = {
	{8 * kHour, 2700, true, WtmpOnly},
	{12 * kHour, 180, false, WtmpOnly},
	{kDay + 9 * kHour, 18000, true, BothKnow},
	{kDay + 20 * kHour, 5400, false, JournalOnly},
	{2 * kDay + 7 * kHour, 1200, true, JournalOnly},
	{3 * kDay + 10 * kHour, 36000, true, BothKnow},
	{4 * kDay + 6 * kHour, 40, false, WtmpOnly},
};
// Kept out of kHistory because the import adds only boots before the log's first record, and this
// boot's start is that record.
const TrueBoot kLogged = {5 * kDay + 8 * kHour, 3000, true, BothKnow};

// The upper bounds of the run-length chart's columns, the last open.
const int64 kRunLengthBounds[]
	= {60, 300, 900, 1800, 3600, 7200, 21600, 43200, 86400, 259200, 604800};

// The number of bounds at or below seconds. 2700 passes 60, 300, 900 and 1800 and stops at 3600:
// column 4. A length equal to a bound goes to the next column, and 604800 or more gives column 11.
int run_length_column(int64 seconds)
{
	int column = 0;
	for (int64 bound : kRunLengthBounds) {
		if (seconds < bound)
			return column;
		column++;
	}
	return column;
}

// value of each chart column in the report's CSV, by chart and column; the
// value's field is found by its name in the header.
std::map<std::string, std::map<int, int64>> chart_values(const std::string& csv)
{
	// getline yields no field after a final comma, so a row whose last value is empty comes back
	// shorter than the header.
	auto split = [](const std::string& line) {
		std::vector<std::string> fields;
		std::stringstream row(line);
		for (std::string field; std::getline(row, field, ',');)
			fields.push_back(field);
		return fields;
	};
	std::map<std::string, std::map<int, int64>> values;
	std::istringstream lines(csv);
	std::string line;
	std::getline(lines, line);
	const std::vector<std::string> header = split(line);
	// Without a "value" column this is the header's size, so a row no wider than the header is
	// skipped and the expected counts are missed.
	const size_t value
		= static_cast<size_t>(std::find(header.begin(), header.end(), "value") - header.begin());
	while (std::getline(lines, line)) {
		const std::vector<std::string> fields = split(line);
		if (fields.size() > value && !fields[value].empty())
			values[fields[0]][std::stoi(fields[1])] = std::stoll(fields[value]);
	}
	return values;
}

TEST_F(ImportProgram, TheChartsOfAnImportedHistoryShowTheFixturesCounts)
{
	std::vector<JournalBootSpec> journal;
	std::vector<WtmpSpec> wtmp;
	for (const TrueBoot& boot : kHistory) {
		const int64 start = kT + boot.start;
		const int64 end = start + boot.seconds;
		if (boot.known != WtmpOnly)
			journal.push_back(
				{start, end, boot.clean ? JournalEnd::JournalStopped : JournalEnd::Crash});
		if (boot.known != JournalOnly) {
			wtmp.push_back({WtmpSpec::Reboot, start});
			// A crash leaves no shutdown record, so a login at the boot's last second marks how
			// long it ran; without it wtmp would show a crash at the boot's start.
			wtmp.push_back({boot.clean ? WtmpSpec::Shutdown : WtmpSpec::Login, end});
		}
	}
	const int64 loggedStart = kT + kLogged.start;
	const int64 loggedEnd = loggedStart + kLogged.seconds;
	// wtmp also holds the boot that the log recorded. Were it imported as well, its 3000 seconds
	// and its shutdown would be counted twice.
	wtmp.push_back({WtmpSpec::Reboot, loggedStart});
	wtmp.push_back({WtmpSpec::Shutdown, loggedEnd});
	MakeJournal(JournalDirectory(), journal);
	MakeWtmp(WtmpPath(), wtmp);
	WriteBytes(env.LogPath(),
		LogBytes({{static_cast<int32>(loggedStart), 0}, {static_cast<int32>(loggedEnd), 1}}));

	ASSERT_EQ(Import(BothSources()).status, 0);
	const ReportRun report = RunProgram(UPTRAQ_REPORT_PATH, {"--csv"},
		{"LD_PRELOAD=" FAKETIME_LIBRARY, "FAKETIME=2024-03-07 12:00:00",
			"FAKETIME_DONT_FAKE_MONOTONIC=1", "TZ=UTC", "QT_QPA_PLATFORM=offscreen"});
	ASSERT_EQ(report.status, 0) << report.err;

	std::map<int, int64> crashesAndShutdowns;
	std::map<int, int64> runLengths;
	std::map<int, int64> secondsPerDay;
	std::vector<TrueBoot> all(std::begin(kHistory), std::end(kHistory));
	all.push_back(kLogged);
	for (const TrueBoot& boot : all) {
		// Column 0 counts crashes and column 1 shutdowns: here 3 and 5, the logged boot included.
		crashesAndShutdowns[boot.clean ? 1 : 0]++;
		runLengths[run_length_column(boot.seconds)]++;
		// The whole run goes to the day it starts on, which holds only while no boot in the table
		// crosses midnight. Day 1 gets 18000 + 5400 = 23400.
		secondsPerDay[static_cast<int>(boot.start / kDay)] += boot.seconds;
	}
	auto charts = chart_values(report.out);
	EXPECT_EQ(charts["shutdown reasons"], crashesAndShutdowns);
	// Eleven bounds make twelve columns. A column missing from either map reads as 0, so an empty
	// one may be left out of the CSV or given as 0.
	for (int column = 0; column <= 11; column++)
		EXPECT_EQ(charts["average runtime"][column], runLengths[column]) << "column " << column;
	for (int day = 0; day <= 6; day++)
		EXPECT_EQ(charts["endless day"][day], secondsPerDay[day]) << "day " << day;
}

} // namespace
