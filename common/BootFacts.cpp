#include "BootFacts.h"

#include <File.h>
#include <algorithm>
#include <cstring>
#include <nlohmann/json.hpp>

#include "BootFactsLine.h"

namespace {

const char kLeafName[] = "Uptraq.facts";
// The sidecar is read in pieces of this size: the reader's memory is this
// and one line, whatever the file holds.
const size_t kChunkSize = 128 << 10;

using Json = nlohmann::ordered_json;

// Sorted, identical sleeps (written again after a reopen) once, and
// overlapping ones (only in a damaged file) joined, in place. A boot's
// sleeps are nearly always tidy already: that is checked first.
void tidy(std::vector<SleepSpan>* sleeps)
{
	const auto untidy = [](const SleepSpan& a, const SleepSpan& b) { return b.asleep <= a.awake; };
	if (std::adjacent_find(sleeps->begin(), sleeps->end(), untidy) == sleeps->end())
		return;
	std::sort(sleeps->begin(), sleeps->end(),
		[](const SleepSpan& a, const SleepSpan& b) { return a.asleep < b.asleep; });
	size_t kept = 0;
	for (const SleepSpan& sleep : *sleeps) {
		if (kept > 0 && sleep.asleep <= (*sleeps)[kept - 1].awake)
			(*sleeps)[kept - 1].awake = std::max((*sleeps)[kept - 1].awake, sleep.awake);
		else
			(*sleeps)[kept++] = sleep;
	}
	sleeps->resize(kept);
}

} // namespace

int64 BootFacts::AsleepSeconds() const
{
	int64 total = 0;
	for (const SleepSpan& sleep : sleeps)
		total += sleep.awake - sleep.asleep;
	return total;
}

int64 BootFacts::AsleepWithin(int64 from, int64 to) const
{
	int64 total = 0;
	for (const SleepSpan& sleep : sleeps) {
		const int64 begin = std::max(sleep.asleep, from);
		const int64 end = std::min(sleep.awake, to);
		if (end > begin)
			total += end - begin;
	}
	return total;
}

bool BootFactsTable::AddLine(const char* text, size_t size)
{
	BootFactsLine line;
	if (size > kMaxLine || !line.Parse(text, size) || !line.hasBoot)
		return false;
	if (line.hasAsleep || line.hasAwake) {
		if (!line.hasAsleep || !line.hasAwake || line.asleep >= line.awake
			|| line.asleep < line.boot || !Wanted(line.boot))
			return false;
		std::vector<SleepSpan>& sleeps = At(line.boot).sleeps;
		const SleepSpan sleep{line.asleep, line.awake};
		// The same sleep written again after a reopen takes no more room.
		if (sleeps.empty() || !(sleeps.back() == sleep)) {
			// Most boots sleep a few times: room for two at once.
			if (sleeps.empty())
				sleeps.reserve(2);
			sleeps.push_back(sleep);
		}
		return true;
	}
	if (line.badText || !Wanted(line.boot))
		return false;
	BootFacts& facts = At(line.boot);
	facts.bootId = std::move(line.bootId);
	facts.kernel = std::move(line.kernel);
	return true;
}

bool BootFactsTable::AddLine(const std::string& line)
{
	return AddLine(line.data(), line.size());
}

BootFacts& BootFactsTable::At(int64 start)
{
	// A boot's lines come together: its sleeps follow its boot line.
	if (fLast == nullptr || fLastStart != start) {
		fLast = &fBoots[start];
		fLastStart = start;
	}
	return *fLast;
}

void BootFactsTable::Load(const std::string& path)
{
	fBoots.clear();
	fLast = nullptr;
	fAhead = 0;
	LoadFrom(path, 0);
}

off_t BootFactsTable::LoadFrom(const std::string& path, off_t offset, off_t until)
{
	BFile file;
	off_t size = 0;
	// A FIFO there would hold the open until a writer came.
	if (offset < 0 || file.SetToRegularFile(path.c_str(), B_READ_ONLY, true) != B_OK
		|| file.GetSize(&size) != B_OK || size <= offset || size > kMaxSize)
		return offset;
	std::vector<char> chunk(kChunkSize);
	// A line split between two pieces is gathered here, up to kMaxLine;
	// a longer one is skipped without being held.
	std::string pending;
	bool overlong = false;
	off_t lineEnd = offset;
	for (off_t at = offset; at < size;) {
		const size_t want = static_cast<size_t>(std::min<off_t>(size - at, kChunkSize));
		const ssize_t got = file.ReadAt(at, chunk.data(), want);
		if (got <= 0)
			break;
		const char* from = chunk.data();
		const char* const end = chunk.data() + got;
		while (from < end) {
			const char* newline = static_cast<const char*>(std::memchr(from, '\n', end - from));
			const size_t length = static_cast<size_t>((newline != nullptr ? newline : end) - from);
			if (!overlong && pending.size() + length > kMaxLine) {
				overlong = true;
				pending.clear();
				pending.shrink_to_fit();
			}
			if (newline == nullptr) {
				// Only lines with their newline count: the rest is a torn
				// append, or one still being written.
				if (!overlong)
					pending.append(from, length);
				break;
			}
			if (!overlong) {
				if (pending.empty()) {
					if (length > 0)
						AddLine(from, length);
				} else {
					pending.append(from, length);
					AddLine(pending.data(), pending.size());
					pending.clear();
				}
			}
			overlong = false;
			from = newline + 1;
			// Runs of empty lines, as a file of newlines is, at memory speed.
			while (from < end && *from == '\n')
				from++;
			lineEnd = at + (from - chunk.data());
			if (until >= 0 && lineEnd >= until)
				break;
		}
		at += got;
		if (until >= 0 && lineEnd >= until)
			break;
	}
	for (auto& [start, facts] : fBoots)
		tidy(&facts.sleeps);
	return lineEnd;
}

void BootFactsTable::Absorb(BootFactsTable&& later)
{
	fBoots.merge(later.fBoots);
	// What is left in later: boots both tables hold.
	for (auto& [start, facts] : later.fBoots) {
		BootFacts& mine = fBoots[start];
		if (!facts.bootId.empty() || !facts.kernel.empty()) {
			mine.bootId = std::move(facts.bootId);
			mine.kernel = std::move(facts.kernel);
		}
		mine.sleeps.insert(mine.sleeps.end(), facts.sleeps.begin(), facts.sleeps.end());
		tidy(&mine.sleeps);
	}
	later.fBoots.clear();
	later.fLast = nullptr;
	CountAhead();
	fLast = nullptr;
}

BootFactsTable::BootFactsTable(const BootFactsTable& other)
	: fBoots(other.fBoots),
	  fFiltered(other.fFiltered),
	  fWanted(other.fWanted),
	  fAhead(other.fAhead)
{
}

BootFactsTable& BootFactsTable::operator=(const BootFactsTable& other)
{
	fBoots = other.fBoots;
	fFiltered = other.fFiltered;
	fWanted = other.fWanted;
	fAhead = other.fAhead;
	fLast = nullptr;
	return *this;
}

void BootFactsTable::KeepOnly(std::vector<int64> starts)
{
	// The log's starts are in order but where a clock was set back.
	if (!std::is_sorted(starts.begin(), starts.end()))
		std::sort(starts.begin(), starts.end());
	fWanted = std::move(starts);
	fWantedNext = 0;
	fLast = nullptr;
	fFiltered = true;
	CountAhead();
}

void BootFactsTable::CountAhead()
{
	fAhead = 0;
	for (const auto& [start, facts] : fBoots)
		fAhead += !fWanted.empty() && start > fWanted.back();
}

void BootFactsTable::KeepAll()
{
	fWanted.clear();
	fWantedNext = 0;
	fFiltered = false;
}

bool BootFactsTable::Wanted(int64 start)
{
	// The boot last added to is kept: its sleeps follow it.
	if (!fFiltered || (fLast != nullptr && fLastStart == start))
		return true;
	// A sidecar's boots come in the log's order: the one after the last
	// found is tried before a search.
	if (fWantedNext < fWanted.size() && fWanted[fWantedNext] == start) {
		fWantedNext++;
		return true;
	}
	const auto found = std::lower_bound(fWanted.begin(), fWanted.end(), start);
	if (found != fWanted.end() && *found == start) {
		fWantedNext = static_cast<size_t>(found - fWanted.begin()) + 1;
		return true;
	}
	if (fWanted.empty() || start < fWanted.back())
		return false;
	if (fBoots.find(start) != fBoots.end())
		return true;
	if (fAhead == kMaxAhead)
		return false;
	fAhead++;
	return true;
}

const BootFacts* BootFactsTable::Find(int64 start) const
{
	const auto found = fBoots.find(start);
	return found != fBoots.end() ? &found->second : nullptr;
}

std::string boot_facts_path(const std::string& logPath)
{
	const size_t slash = logPath.rfind('/');
	return (slash == std::string::npos ? std::string() : logPath.substr(0, slash + 1)) + kLeafName;
}

std::string boot_facts_line(int64 start, const std::string& bootId, const std::string& kernel)
{
	Json object = {{"boot", start}};
	if (!bootId.empty())
		object["boot_id"] = bootId;
	if (!kernel.empty())
		object["kernel"] = kernel;
	// Text that is not UTF-8 is written with replacement characters rather
	// than refused: the line stays valid JSON.
	return object.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
}

std::string sleep_facts_line(int64 start, const SleepSpan& sleep)
{
	const Json object = {{"boot", start}, {"asleep", sleep.asleep}, {"awake", sleep.awake}};
	return object.dump() + "\n";
}
