/*
 * Gathers what journalctl and wtmp know beyond a boot's start and end, and turns it into sidecar
 * text for the boots being imported. CollectFacts reads the sources the options allow into one
 * list of SourceFacts, the journal's ahead of wtmp's. ImportedFactsLines then matches these to the
 * imported boots by start time alone, and WriteImportedFacts appends the resulting text. An entry
 * from wtmp has an empty bootId, and the matching relies on that to tell the two sources apart.
 */
#include "ImportFacts.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "BootFactsWriter.h"
#include "Command.h"
#include "Import.h"
#include "WtmpBoots.h"

const char kSleepStartId[] = "6bbd95ee977941e497c48be27c254128";
const char kSleepStopId[] = "8811e6df2a8e40f58a94cea26f8ebf14";

namespace {

using nlohmann::json;

const char kKernelBanner[] = "Linux version ";

// A missing field and one that is no string both give an empty text, so callers can compare the
// result without checking first.
std::string text_of(const json& entry, const char* field)
{
	const auto found = entry.find(field);
	return found != entry.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// journalctl prints an entry's times as text, --list-boots as numbers.
bool seconds_of(const json& entry, const char* field, int64* seconds)
{
	const auto found = entry.find(field);
	if (found == entry.end())
		return false;
	int64 microseconds = 0;
	if (found->is_number_integer()) {
		microseconds = found->get<int64>();
	} else if (found->is_string()) {
		const std::string& text = found->get_ref<const std::string&>();
		// The whole text must be a number that fits: "12x", an empty text and an overflowing one
		// are refused. The division below drops the fraction, so "1700000000999999" gives
		// 1700000000.
		const auto [end, error]
			= std::from_chars(text.data(), text.data() + text.size(), microseconds);
		if (error != std::errc() || end != text.data() + text.size() || microseconds < 0)
			return false;
	} else {
		return false;
	}
	*seconds = microseconds / 1000000;
	return true;
}

// The journal writes a boot id as 32 hex digits, the kernel as a UUID.
std::string as_uuid(const std::string& id)
{
	// Anything but 32 lower-case hex digits is passed through unchanged rather than cut at the
	// wrong places.
	if (id.size() != 32 || id.find_first_not_of("0123456789abcdef") != std::string::npos)
		return id;
	return id.substr(0, 8) + "-" + id.substr(8, 4) + "-" + id.substr(12, 4) + "-" + id.substr(16, 4)
		+ "-" + id.substr(20);
}

// Each line of text that parses as a JSON object.
template<typename Visit>
void for_each_entry(const std::string& text, Visit visit)
{
	std::istringstream lines(text);
	std::string line;
	while (std::getline(lines, line)) {
		// With exceptions turned off, a line that does not parse becomes a discarded value, which
		// is no object, so it is skipped and the lines after it still count.
		const json entry = json::parse(line, nullptr, false);
		if (entry.is_object())
			visit(entry);
	}
}

std::vector<SourceFacts> wtmp_facts(const ImportOptions& options)
{
	// The same choice of files as collect_wtmp in Import.cpp, so the kernels come from the files
	// the boots came from. Keep the two in step.
	const std::vector<std::string> files = !options.wtmpFiles.empty()
		? options.wtmpFiles
		: std::vector<std::string>(std::begin(kDefaultWtmpFiles), std::end(kDefaultWtmpFiles));
	std::vector<SourceFacts> facts;
	for (const std::string& file : files) {
		std::vector<WtmpRecord> records;
		std::vector<WtmpKernel> kernels;
		bool missing = false;
		std::string error;
		std::string note;
		// The boots were read from it a moment ago: a failure now is said,
		// and only this file's kernels are left out.
		if (!ReadWtmpFile(file, &records, &missing, &error, &note, &kernels) && !missing)
			std::fprintf(stderr,
				"uptraq-import: %s; the kernels it names are left out of the "
				"boots' facts\n",
				error.c_str());
		// The empty second member is the boot id, which wtmp does not give; it marks the entry as
		// wtmp's for ImportedFactsLines.
		for (const WtmpKernel& kernel : kernels)
			if (!kernel.release.empty())
				facts.push_back({kernel.time, "", kernel.release, {}});
	}
	return facts;
}

std::vector<SourceFacts> journal_facts(const std::string& directory)
{
	std::vector<std::string> base = {"journalctl", "--no-pager", "--quiet", "--output=json"};
	if (!directory.empty())
		base.push_back("--directory=" + directory);
	std::vector<std::string> listing = base;
	listing.push_back("--list-boots");
	std::vector<std::string> kernels = base;
	kernels.insert(kernels.end(),
		{"--output-fields=MESSAGE,_BOOT_ID,_TRANSPORT", "_TRANSPORT=kernel",
			std::string("--grep=^") + kKernelBanner});
	// Two matches on the same field are alternatives to journalctl, so one run gives both starts
	// and stops in time order, as the pairing in ParseJournalFacts needs.
	std::vector<std::string> sleeps = base;
	sleeps.insert(sleeps.end(),
		{"--output-fields=MESSAGE_ID,_BOOT_ID,_UID,_COMM",
			std::string("MESSAGE_ID=") + kSleepStartId, std::string("MESSAGE_ID=") + kSleepStopId});
	const CommandResult boots = RunCommand(listing);
	// Kernels and sleeps are attached to listed boots by id, so without the listing the other two
	// runs would be of no use.
	if (!boots.started || boots.status != 0)
		return {};
	// No match is an exit status of 1; without them the boots still count.
	const CommandResult kernelRun = RunCommand(kernels);
	const CommandResult sleepRun = RunCommand(sleeps);
	return ParseJournalFacts(boots.out, kernelRun.status == 0 ? kernelRun.out : "",
		sleepRun.status == 0 ? sleepRun.out : "");
}

} // namespace

std::vector<SourceFacts> ParseJournalFacts(const std::string& listing,
	const std::string& kernelLines, const std::string& sleepLines)
{
	// Keyed by the id as the journal writes it, because the entries' _BOOT_ID has that form; only
	// the stored bootId is turned into a UUID.
	std::map<std::string, SourceFacts> boots;
	const json list = json::parse(listing, nullptr, false);
	if (!list.is_array())
		return {};
	for (const json& item : list) {
		int64 start = 0;
		const std::string id = item.is_object() ? text_of(item, "boot_id") : std::string();
		if (!id.empty() && seconds_of(item, "first_entry", &start))
			boots[id] = {start, as_uuid(id), "", {}};
	}
	for_each_entry(kernelLines, [&](const json& entry) {
		const auto boot = boots.find(text_of(entry, "_BOOT_ID"));
		const std::string message = text_of(entry, "MESSAGE");
		// The first banner of a boot wins. Finding the prefix at position 0 means the message
		// begins with it, not merely contains it.
		if (boot == boots.end() || text_of(entry, "_TRANSPORT") != "kernel"
			|| message.rfind(kKernelBanner, 0) != 0 || !boot->second.kernel.empty())
			return;
		// sizeof counts the terminating null, hence the 1 taken off. "Linux version 6.1.0-13-amd64
		// (gcc" leaves "6.1.0-13-amd64"; without a space the whole rest is the release.
		const std::string release = message.substr(sizeof kKernelBanner - 1);
		boot->second.kernel = release.substr(0, release.find(' '));
	});
	// A sleep is a start message followed, in the same boot, by a stop
	// message; a start without its stop (power lost asleep) is none.
	std::map<std::string, int64> asleep;
	for_each_entry(sleepLines, [&](const json& entry) {
		const std::string id = text_of(entry, "_BOOT_ID");
		const auto boot = boots.find(id);
		int64 when = 0;
		if (boot == boots.end() || text_of(entry, "_UID") != "0"
			|| text_of(entry, "_COMM") != "systemd-sleep"
			|| !seconds_of(entry, "__REALTIME_TIMESTAMP", &when))
			return;
		const std::string message = text_of(entry, "MESSAGE_ID");
		if (message == kSleepStartId) {
			// A second start replaces one that had no stop: starts at 100 and 200 with a stop at
			// 260 give one sleep from 200 to 260.
			asleep[id] = when;
		} else if (message == kSleepStopId && asleep.count(id) != 0) {
			// A clock set back can put the stop at or before the start, or the start before the
			// boot; such a span is dropped. The start is forgotten either way, so a repeated stop
			// adds nothing.
			if (when > asleep[id] && asleep[id] >= boot->second.start)
				boot->second.sleeps.push_back({asleep[id], when});
			asleep.erase(id);
		}
	});
	std::vector<SourceFacts> facts;
	// The map hands the boots out in order of id, not of time; ImportedFactsLines sorts them
	// itself.
	for (auto& [id, boot] : boots)
		facts.push_back(std::move(boot));
	return facts;
}

std::vector<SourceFacts> CollectFacts(const ImportOptions& options)
{
	std::vector<SourceFacts> facts;
	if (options.useJournal)
		facts = journal_facts(options.journalDirectory);
	if (options.useWtmp) {
		std::vector<SourceFacts> wtmp = wtmp_facts(options);
		facts.insert(facts.end(), wtmp.begin(), wtmp.end());
	}
	return facts;
}

std::string ImportedFactsLines(const BootList& boots, const std::vector<SourceFacts>& facts)
{
	// Pointers into facts, which stays unchanged while they are in use.
	std::vector<const SourceFacts*> byStart;
	for (const SourceFacts& source : facts)
		byStart.push_back(&source);
	// Stable, so that sources with equal starts keep the order they were given in.
	std::stable_sort(byStart.begin(), byStart.end(),
		[](const SourceFacts* a, const SourceFacts* b) { return a->start < b->start; });
	std::string lines;
	for (const Boot& boot : boots) {
		SourceFacts known;
		std::string wtmpKernel; // the journal's kernel, when it names one, comes first
		// Both ends of the span count: a boot from 1000 to 5000 takes sources starting at 1000 and
		// at 5000, but not at 999. Binary search needs the order made above.
		auto from = std::lower_bound(byStart.begin(), byStart.end(), boot.start,
			[](const SourceFacts* source, int64 start) { return source->start < start; });
		for (auto it = from; it != byStart.end() && (*it)->start <= boot.end; ++it) {
			const SourceFacts& source = **it;
			if (known.bootId.empty())
				known.bootId = source.bootId;
			// Several sources may fall into one span. For each kind the earliest kernel named is
			// kept, and wtmp's is held apart so that it cannot displace a later one from the
			// journal.
			std::string& kernel = source.bootId.empty() ? wtmpKernel : known.kernel;
			if (kernel.empty())
				kernel = source.kernel;
			// A sleep that ends after the imported boot does would reach outside its span.
			for (const SleepSpan& sleep : source.sleeps)
				if (sleep.awake <= boot.end)
					known.sleeps.push_back(sleep);
		}
		if (known.kernel.empty())
			known.kernel = wtmpKernel;
		if (known.bootId.empty() && known.kernel.empty() && known.sleeps.empty())
			continue;
		// Both kinds of line carry the imported boot's start, not the source's, which may be some
		// seconds later.
		lines += boot_facts_line(boot.start, known.bootId, known.kernel);
		for (const SleepSpan& sleep : known.sleeps)
			lines += sleep_facts_line(boot.start, sleep);
	}
	return lines;
}

bool WriteImportedFacts(const std::string& logPath, const std::string& lines, std::string* error)
{
	// With nothing to say the sidecar is not even opened.
	if (lines.empty())
		return true;
	BootFactsWriter writer(boot_facts_path(logPath));
	bool fresh = false;
	status_t status = writer.Ready(&fresh);
	// Append runs only after Ready has succeeded; the first failure of the two is the one
	// reported.
	if (status == B_OK)
		status = writer.Append(lines);
	if (status != B_OK)
		*error = "cannot write the boots' facts to " + writer.Path() + ": " + status_text(status);
	return status == B_OK;
}
