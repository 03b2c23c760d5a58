#include "BootFacts.h"

#include <File.h>
#include <algorithm>
#include <nlohmann/json.hpp>

#include "BootFactsLine.h"
#include "FactsLineReader.h"

namespace {

const char kLeafName[] = "Uptraq.facts";
using Json = nlohmann::ordered_json;

} // namespace

// A boot's sleeps are nearly always tidy already: that is checked first.
void BootFacts::Tidy()
{
	std::vector<SleepSpan>* const sleeps = &this->sleeps;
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

bool read_facts_line(const char* text, size_t size, BootFactsLine* line)
{
	if (size > BootFactsTable::kMaxLine || !line->Parse(text, size) || !line->hasBoot)
		return false;
	if (line->hasAsleep || line->hasAwake)
		return line->hasAsleep && line->hasAwake && line->asleep < line->awake
			&& line->asleep >= line->boot;
	return !line->badText;
}

void add_facts_line(const BootFactsLine& line, BootFacts* facts)
{
	if (line.hasAsleep) {
		std::vector<SleepSpan>& sleeps = facts->sleeps;
		const SleepSpan sleep{line.asleep, line.awake};
		// The same sleep written again after a reopen takes no more room.
		if (sleeps.empty() || !(sleeps.back() == sleep)) {
			// Most boots sleep a few times: room for two at once.
			if (sleeps.empty())
				sleeps.reserve(2);
			sleeps.push_back(sleep);
		}
		return;
	}
	// Copied into the room the facts have: a block read again reuses it.
	facts->bootId = line.bootId;
	facts->kernel = line.kernel;
}

bool BootFactsTable::AddLine(const char* text, size_t size)
{
	BootFactsLine line;
	if (!read_facts_line(text, size, &line) || !Wanted(line.boot))
		return false;
	BootFacts& facts = At(line.boot);
	add_facts_line(line, &facts);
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
	FactsLineReader lines(file, offset, size, until);
	std::string_view line;
	off_t start = 0;
	while (lines.Next(&line, &start))
		AddLine(line.data(), line.size());
	for (auto& [boot, facts] : fBoots)
		facts.Tidy();
	return lines.End();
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
		mine.Tidy();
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
