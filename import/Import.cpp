#include "Import.h"

#include <cstdio>
#include <ctime>
#include <string>

#include "DateText.h"
#include "EntryLines.h"
#include "ImportFacts.h"
#include "JournalBoots.h"
#include "LogRewrite.h"
#include "MergeBoots.h"
#include "PlausibleBoots.h"
#include "WtmpBoots.h"
#include "myLogfile.h"

const char* const kDefaultWtmpFiles[2] = {"/var/log/wtmp.1", "/var/log/wtmp"};

namespace {

void say_error(const std::string& text)
{
	fprintf(stderr, "uptraq-import: %s\n", text.c_str());
}

bool collect_journal(const ImportOptions& options, BootList* boots)
{
	if (!options.useJournal)
		return true;
	std::string error;
	switch (ReadJournalBoots(options.journalDirectory, boots, &error)) {
		case JournalRead::Ok:
			return true;
		case JournalRead::NoJournalctl:
			// Without journalctl the machine keeps no journal to import; one that
			// is there but cannot be read would leave a hole in the history.
			if (options.journalDirectory.empty()) {
				say_error("no journal on this machine (" + error + "); going on without it");
				return true;
			}
			break;
		case JournalRead::Failed:
			break;
	}
	say_error(error);
	return false;
}

bool collect_wtmp(const ImportOptions& options, BootList* boots)
{
	if (!options.useWtmp)
		return true;
	const bool named = !options.wtmpFiles.empty();
	const std::vector<std::string> files = named
		? options.wtmpFiles
		: std::vector<std::string>(std::begin(kDefaultWtmpFiles), std::end(kDefaultWtmpFiles));
	std::vector<WtmpRecord> records;
	for (const std::string& file : files) {
		bool missing = false;
		std::string error;
		std::string note;
		const bool read = ReadWtmpFile(file, &records, &missing, &error, &note);
		if (!note.empty())
			say_error(note);
		if (read || (missing && !named))
			continue;
		say_error(error);
		return false;
	}
	*boots = WtmpBootsFrom(std::move(records));
	return true;
}

std::string local_time(int64 seconds)
{
	const std::string text = LocalDateTimeText(seconds);
	return text.empty() ? std::to_string(seconds) : text;
}

const char* source_text(BootSource source)
{
	switch (source) {
		case BootSource::Journal:
			return "the journal";
		case BootSource::Wtmp:
			return "wtmp";
		case BootSource::Both:
			return "the journal and wtmp";
	}
	return "";
}

std::string span_text(const Boot& boot)
{
	return "from " + local_time(boot.start) + " to " + local_time(boot.end) + " (in "
		+ source_text(boot.source) + ")";
}

// verb: "added", or "would add" for a dry run.
void say_added(const BootList& boots, const LogRewrite& log, const char* verb = "added")
{
	int counts[3] = {0, 0, 0};
	for (const Boot& boot : boots)
		counts[static_cast<int>(boot.source)]++;
	std::string where = log.HasRecord()
		? "before the log's first record (" + local_time(log.FirstRecordTime()) + ")"
		: "to the empty log";
	printf("uptraq-import: %s %zu boot%s %s: %d from the journal, %d from wtmp, "
		   "%d known to both\n",
		verb, boots.size(), boots.size() == 1 ? "" : "s", where.c_str(),
		counts[static_cast<int>(BootSource::Journal)], counts[static_cast<int>(BootSource::Wtmp)],
		counts[static_cast<int>(BootSource::Both)]);
}

} // namespace

int RunImport(const ImportOptions& options)
{
	myLogfile machineLog;
	const std::string path = machineLog.FilePath() != nullptr ? machineLog.FilePath() : "";
	if (path.empty()) {
		say_error("no log directory");
		return kImportFailed;
	}

	// The log is locked before the sources are read, so that what is found
	// to lie before its first record still does when it is written.
	LogRewrite log;
	std::string error;
	switch (log.Open(path, !options.dryRun, &error)) {
		case LogOpen::Ok:
			break;
		case LogOpen::Busy:
			say_error(error);
			return kImportLogInUse;
		case LogOpen::Failed:
			say_error(error);
			return kImportFailed;
	}

	BootList journal;
	BootList wtmp;
	if (!collect_journal(options, &journal) || !collect_wtmp(options, &wtmp))
		return kImportFailed;
	BootList merged = MergeBoots(std::move(journal), std::move(wtmp));
	std::vector<RefusedBoot> refused;
	LeaveOutImpossibleBoots(&merged, time(nullptr), &refused);
	for (const RefusedBoot& left : refused)
		say_error("left out the boot " + span_text(left.boot) + ": " + left.reason);
	const BootList boots = BootsBefore(merged, log.HasRecord(), log.FirstRecordTime());
	if (boots.empty()) {
		printf("uptraq-import: nothing to import: %s\n",
			log.HasRecord() ? "no boot that the sources know lies before the log's first record"
							: "the sources know no finished boot");
		return kImportNothing;
	}

	if (options.dryRun) {
		const std::vector<std::string> lines = EntryLines(boots);
		// Each line as the log window shows it, then how the run ended.
		for (size_t k = 0; k < lines.size() && k < boots.size(); k++)
			printf("%s %s\n", lines[k].c_str(), boots[k].clean ? "shutdown" : "crash");
		say_added(boots, log, "would add");
		return kImportDone;
	}
	// The facts go into the sidecar just before the new log takes its name
	// (LogRewrite.h), still under the log's lock: a kill after the rename
	// loses none of them. Facts that cannot be written are said, and the
	// import still succeeds.
	const std::string facts = ImportedFactsLines(boots, CollectFacts(options));
	const auto writeFacts = [&] {
		std::string factsError;
		if (!WriteImportedFacts(path, facts, &factsError))
			say_error(factsError);
	};
	if (!log.Prepend(boots, &error, writeFacts)) {
		say_error(error);
		return kImportFailed;
	}
	say_added(boots, log);
	return kImportDone;
}
