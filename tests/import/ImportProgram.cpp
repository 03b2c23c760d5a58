/*
 * Runs the real import as a child process and gives its tests a shared history with the log it
 * must yield. BothSources() names the same places that MakeOverlappingHistory() writes to, so the
 * history is built before Import() runs. The history and OverlappingHistoryLog() must be changed
 * together.
 */
#include "ImportProgram.h"

#include <filesystem>

#include "HistoryFixture.h"

ReportRun ImportProgram::Import(const std::vector<std::string>& arguments,
	const std::vector<std::string>& runner, const std::vector<std::string>& extra) const
{
	std::vector<std::string> command = runner;
	command.push_back(UPTRAQ_IMPORT_PATH);
	command.insert(command.end(), arguments.begin(), arguments.end());
	// The first word is the program to start: the runner, or the import itself when runner is
	// empty.
	const std::vector<std::string> rest(command.begin() + 1, command.end());
	std::vector<std::string> environment = {"TZ=UTC"};
	environment.insert(environment.end(), extra.begin(), extra.end());
	return RunProgram(command.front(), rest, environment);
}

std::string ImportProgram::JournalDirectory() const
{
	const std::string directory = env.Dir().File("journal");
	std::filesystem::create_directories(directory);
	return directory;
}

std::vector<std::string> ImportProgram::BothSources() const
{
	return {"--journal-directory=" + JournalDirectory(), "--wtmp=" + WtmpPath()};
}

void ImportProgram::MakeOverlappingHistory() const
{
	MakeWtmp(WtmpPath(),
		{{WtmpSpec::Reboot, kT}, {WtmpSpec::Shutdown, kT + 3600}, {WtmpSpec::Reboot, kT + 7200},
			{WtmpSpec::Login, kT + 7300}, {WtmpSpec::Reboot, kT + 10000},
			{WtmpSpec::Shutdown, kT + 13990}, {WtmpSpec::Reboot, kT + 20000},
			{WtmpSpec::Reboot, kT + 30000}});
	MakeJournal(JournalDirectory(),
		{{kT + 11000, kT + 14000, JournalEnd::JournalStopped},
			{kT + 20005, kT + 25000, JournalEnd::ShutdownInitiated}});
}

std::vector<uint8> ImportProgram::OverlappingHistoryLog()
{
	// Where both sources know a boot, the earlier start and the later end count: kT + 10000 from
	// wtmp, kT + 14000 from the journal.
	return LogBytes({{kT, 0}, {kT + 3600, 1}, {kT + 7200, 0}, {kT + 7300, 2}, {kT + 10000, 0},
		{kT + 14000, 1}, {kT + 20000, 0}, {kT + 25000, 1}, {kT + 30000, 0}});
}
