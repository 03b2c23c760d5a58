#include "FactsBlocks.h"

#include <algorithm>

#include "BootFactsLine.h"
#include "FactsLineReader.h"

bool FactsBlocks::Open(const std::string& path, const LogRecord* records, int32 count)
{
	fRecords = records;
	fEntries = records != nullptr && count > 0 ? (count + 1) / 2 : 0;
	fBounds.clear();
	fAny = false;
	for (Block& block : fBlocks)
		block.first = -1;
	for (int32 n = 1; n < fEntries; n++) {
		if (StartOf(n) <= StartOf(n - 1))
			return false;
	}
	off_t size = 0;
	// A FIFO there would hold the open until a writer came.
	if (fEntries == 0 || fFile.SetToRegularFile(path.c_str(), B_READ_ONLY, true) != B_OK
		|| fFile.GetSize(&size) != B_OK || size > BootFactsTable::kMaxSize)
		return true;
	const size_t bounds = static_cast<size_t>((fEntries + kBlock - 1) / kBlock) + 1;
	const int64 lastStart = StartOf(fEntries - 1);
	int32 hint = 0;
	int32 latest = -1;
	FactsLineReader lines(fFile, 0, size);
	std::string_view text;
	off_t start = 0;
	BootFactsLine line;
	fBounds.emplace_back().reserve(bounds);
	while (lines.Next(&text, &start)) {
		// Once a line was taken, the bounds need only each line's boot: a
		// line that would be skipped, taken for one, can only make the
		// scan begin another run, or read the sidecar as a table.
		int64 boot = 0;
		if (!fAny || !BootFactsLine::LeadingBoot(text.data(), text.size(), &boot)) {
			if (!read_facts_line(text.data(), text.size(), &line))
				continue;
			boot = line.boot;
		}
		const int32 n = EntryOf(boot, &hint);
		if (n < 0) {
			// A boot after the log's last: the daemon appends its facts
			// just after its start record, which this log did not hold.
			fAny = fAny || boot > lastStart;
			continue;
		}
		if (n < latest) {
			// A line of an earlier boot: another run begins here.
			if (fBounds.size() == kMaxRuns)
				return false;
			fBounds.back().resize(bounds, static_cast<uint32>(start));
			fBounds.emplace_back().reserve(bounds);
		}
		fAny = true;
		latest = n;
		std::vector<uint32>& run = fBounds.back();
		while (run.size() <= static_cast<size_t>(n / kBlock))
			run.push_back(static_cast<uint32>(start));
	}
	fBounds.back().resize(bounds, static_cast<uint32>(lines.End()));
	return true;
}

int32 FactsBlocks::EntryOf(int64 start, int32* hint) const
{
	// A boot's lines come together, and the boots in the log's order.
	if (*hint > 0 && *hint <= fEntries && StartOf(*hint - 1) == start)
		return *hint - 1;
	if (*hint < fEntries && StartOf(*hint) == start)
		return (*hint)++;
	// Looked for after the hint first, in steps that double: the next
	// boot with facts is seldom far on.
	int32 low = 0, high = fEntries;
	if (*hint < fEntries && StartOf(*hint) < start) {
		int32 below = *hint; // starts before start
		int64 probe = below + 1;
		for (int64 step = 1; probe < fEntries && StartOf(static_cast<int32>(probe)) < start;
			 step *= 2) {
			below = static_cast<int32>(probe);
			probe = below + step;
		}
		low = below + 1;
		high = static_cast<int32>(std::min<int64>(probe + 1, fEntries));
	}
	while (low < high) {
		const int32 middle = low + (high - low) / 2;
		if (StartOf(middle) < start)
			low = middle + 1;
		else
			high = middle;
	}
	if (low == fEntries || StartOf(low) != start)
		return -1;
	*hint = low + 1;
	return low;
}

const FactsBlocks::Block& FactsBlocks::BlockOf(int32 n, bool sleepsOnly)
{
	const int32 first = n / kBlock * kBlock;
	int used = fBlocks[fLastUsed].first == first ? fLastUsed : 1 - fLastUsed;
	if (fBlocks[used].first != first || (fBlocks[used].sleepsOnly && !sleepsOnly))
		Read(first / kBlock, sleepsOnly, &fBlocks[used]);
	fLastUsed = used;
	return fBlocks[used];
}

const BootFacts* FactsBlocks::Of(int32 n)
{
	if (!fAny || n < 0 || n >= fEntries)
		return nullptr;
	const Block& block = BlockOf(n, false);
	const size_t at = static_cast<size_t>(n - block.first);
	return block.known[at] ? &block.facts[at] : nullptr;
}

int64 FactsBlocks::AsleepWithin(int32 n, int64 from, int64 to)
{
	if (!fAny || n < 0 || n >= fEntries)
		return 0;
	const Block& block = BlockOf(n, true);
	return block.facts[static_cast<size_t>(n - block.first)].AsleepWithin(from, to);
}

void FactsBlocks::Read(int32 block, bool sleepsOnly, Block* into)
{
	const int32 first = block * kBlock;
	const size_t entries = static_cast<size_t>(std::min(kBlock, fEntries - first));
	into->first = first;
	into->sleepsOnly = sleepsOnly;
	// The facts' room is kept from block to block.
	into->facts.resize(entries);
	for (BootFacts& facts : into->facts) {
		facts.bootId.clear();
		facts.kernel.clear();
		facts.sleeps.clear();
	}
	into->known.assign(entries, false);
	// The block's lines in each run, the runs in the file's order: a later
	// line takes the place of an earlier one as in a read of the whole.
	for (const std::vector<uint32>& run : fBounds) {
		const auto b = static_cast<size_t>(block);
		// Its lines end where the next block's begin: no line is read twice.
		FactsLineReader lines(fFile, run[b], run[b + 1]);
		std::string_view text;
		off_t start = 0;
		int32 hint = first;
		BootFactsLine line;
		while (lines.Next(&text, &start)) {
			// A line holds a sleep only where it names one, as it stands
			// or escaped: a boot line is passed over unread.
			if (sleepsOnly && text.find('\\') == std::string_view::npos
				&& text.find("asleep") == std::string_view::npos)
				continue;
			if (!read_facts_line(text.data(), text.size(), &line)
				|| (sleepsOnly && !line.hasAsleep))
				continue;
			const int32 n = EntryOf(line.boot, &hint);
			if (n < first || n >= first + static_cast<int32>(entries))
				continue;
			const size_t at = static_cast<size_t>(n - first);
			add_facts_line(line, &into->facts[at]);
			into->known[at] = true;
		}
	}
	for (size_t at = 0; at < entries; at++) {
		if (into->known[at])
			into->facts[at].Tidy();
	}
}
