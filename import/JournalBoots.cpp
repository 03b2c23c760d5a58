/*
 * Builds the list of finished boots from journalctl and decides for each whether it was shut down
 * cleanly. ReadJournalBoots runs journalctl twice, once for the list of boots and once for the
 * shutdown messages, and ParseJournalBoots joins the two outputs by boot id. Output of an
 * unexpected shape fails the whole read, whereas a listed boot without usable times is only passed
 * over. Times stay in microseconds until the comparison with the boot's last entry is done.
 */
#include "JournalBoots.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "Command.h"

const char kShutdownInitiatedId[] = "98268866d1d54a499c4e98921d93bc40";
const char kJournalStoppedId[] = "d93fb3c9c24d451a97cea615ce59c00b";

namespace {

using nlohmann::json;

// What the shutdown messages say about one boot.
struct Markers {
	bool shutdownInitiated = false;
	std::vector<int64> journalStops; // microseconds
};

// journalctl writes the entries' own fields as strings, --list-boots numbers.
bool microseconds_of(const json& value, int64* microseconds)
{
	if (value.is_number_integer()) {
		*microseconds = value.get<int64>();
		return true;
	}
	if (!value.is_string())
		return false;
	const std::string& text = value.get_ref<const std::string&>();
	// At most 18 digits always fit an int64, so stoll cannot throw; the digits-only test also
	// keeps out signs and spaces.
	if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos
		|| text.size() > 18)
		return false;
	*microseconds = std::stoll(text);
	return true;
}

int64 seconds_of(int64 microseconds)
{
	return microseconds / 1000000;
}

bool is_string_field(const json& entry, const char* field, const char* value)
{
	const auto found = entry.find(field);
	return found != entry.end() && found->is_string()
		&& found->get_ref<const std::string&>() == value;
}

// Whether the entry was written by who writes that message, by the fields
// that journald itself fills in (those beginning with "_"), which no
// client can set. Any user can log any MESSAGE_ID.
bool written_by_the_system(const json& entry, const std::string& id)
{
	// Both messages must come from root; what else is required depends on the id.
	if (!is_string_field(entry, "_UID", "0"))
		return false;
	if (id == kShutdownInitiatedId) // by systemd, the init process
		return is_string_field(entry, "_PID", "1")
			&& is_string_field(entry, "_TRANSPORT", "journal");
	return is_string_field(entry, "_TRANSPORT", "driver"); // by journald of itself
}

bool parse_markers(const std::string& text, std::map<std::string, Markers>* markers,
	std::string* error)
{
	std::istringstream lines(text);
	std::string line;
	while (std::getline(lines, line)) {
		if (line.empty())
			continue;
		const json entry = json::parse(line, nullptr, false);
		int64 when = 0;
		// Each contains must come before its []: on a const object, [] with a missing key is
		// undefined. A line that did not parse is no object and ends here too.
		if (!entry.is_object() || !entry.contains("_BOOT_ID") || !entry["_BOOT_ID"].is_string()
			|| !entry.contains("__REALTIME_TIMESTAMP")
			|| !microseconds_of(entry["__REALTIME_TIMESTAMP"], &when)) {
			*error = "journalctl printed an entry that is not one: " + line.substr(0, 80);
			// Skipping the line instead could lose a shutdown message and make a clean boot count
			// as a crash.
			return false;
		}
		// A message that a client gave several ids is none of the system's.
		if (!entry.contains("MESSAGE_ID") || !entry["MESSAGE_ID"].is_string())
			continue;
		const std::string& id = entry["MESSAGE_ID"].get_ref<const std::string&>();
		if (!written_by_the_system(entry, id))
			continue;
		// Creates the boot's entry at its first message; several messages of one boot gather in
		// it.
		Markers& boot = (*markers)[entry["_BOOT_ID"].get<std::string>()];
		if (id == kShutdownInitiatedId)
			boot.shutdownInitiated = true;
		else if (id == kJournalStoppedId)
			boot.journalStops.push_back(when);
	}
	return true;
}

// Only the first line of what journalctl wrote to stderr is kept, or all of it when there is no
// line break.
JournalRead journal_failed(const CommandResult& run, std::string* error)
{
	*error = "journalctl failed: " + run.err.substr(0, run.err.find('\n'));
	return JournalRead::Failed;
}

} // namespace

bool ParseJournalBoots(const std::string& listing, const std::string& markerLines,
	const std::string& runningBoot, BootList* boots, std::string* error)
{
	// The messages are parsed before the list, so each boot can be judged as it is reached.
	std::map<std::string, Markers> markers;
	if (!parse_markers(markerLines, &markers, error))
		return false;
	// A journal without boots prints nothing at all.
	if (listing.find_first_not_of(" \t\r\n") == std::string::npos)
		return true;
	const json list = json::parse(listing, nullptr, false);
	if (!list.is_array()) {
		*error = "journalctl --list-boots printed no list of boots";
		return false;
	}
	// Boots are appended as they are read, so after a failure partway the caller's list may
	// already hold some.
	for (const json& item : list) {
		int64 first = 0;
		int64 last = 0;
		if (!item.is_object() || !item.contains("boot_id") || !item["boot_id"].is_string()) {
			*error = "journalctl --list-boots printed a boot without its id";
			return false;
		}
		const std::string id = item["boot_id"].get<std::string>();
		// The running boot has not ended, so it is no past boot yet. Missing or unreadable times,
		// or an end before the start, leave the boot out without failing the read.
		if (id == runningBoot || !item.contains("first_entry") || !item.contains("last_entry")
			|| !microseconds_of(item["first_entry"], &first)
			|| !microseconds_of(item["last_entry"], &last) || last < first)
			continue;
		Boot boot;
		boot.start = seconds_of(first);
		boot.end = seconds_of(last);
		boot.source = BootSource::Journal;
		// Either sign is enough: systemd announced a shutdown, or journald's stop message is the
		// boot's very last entry. A stop at 1700000000400000 with a last entry at 1700000000500000
		// does not count, since the system went on logging; in whole seconds the two would look
		// equal.
		if (auto found = markers.find(id); found != markers.end()) {
			const Markers& seen = found->second;
			boot.clean = seen.shutdownInitiated
				|| std::find(seen.journalStops.begin(), seen.journalStops.end(), last)
					!= seen.journalStops.end();
		}
		boots->push_back(boot);
	}
	return true;
}

JournalRead ReadJournalBoots(const std::string& directory, BootList* boots, std::string* error)
{
	std::vector<std::string> base = {"journalctl", "--no-pager", "--quiet"};
	if (!directory.empty())
		base.push_back("--directory=" + directory);

	std::vector<std::string> listBoots = base;
	listBoots.insert(listBoots.end(), {"--list-boots", "--output=json"});
	std::vector<std::string> shutdowns = base;
	shutdowns.insert(shutdowns.end(),
		{"--output=json", "--output-fields=MESSAGE_ID,_BOOT_ID,_PID,_UID,_TRANSPORT",
			std::string("MESSAGE_ID=") + kShutdownInitiatedId,
			std::string("MESSAGE_ID=") + kJournalStoppedId});

	const CommandResult listing = RunCommand(listBoots);
	// Only a program that could not be run gives NoJournalctl, which lets the import go on without
	// a journal; a journalctl that ran and failed is reported as Failed.
	if (!listing.started) {
		*error = "cannot run journalctl: " + listing.err;
		return JournalRead::NoJournalctl;
	}
	if (listing.status != 0)
		return journal_failed(listing, error);
	const CommandResult markers = RunCommand(shutdowns);
	if (!markers.started || markers.status != 0)
		return journal_failed(markers, error);
	if (!ParseJournalBoots(listing.out, markers.out, RunningBootId(), boots, error))
		return JournalRead::Failed;
	return JournalRead::Ok;
}

std::string RunningBootId()
{
	std::ifstream in("/proc/sys/kernel/random/boot_id");
	std::string text;
	std::getline(in, text);
	// The kernel writes the id with dashes and journalctl without, so with them the running boot
	// would match no listed id and be imported as finished.
	text.erase(std::remove(text.begin(), text.end(), '-'), text.end());
	return text;
}
