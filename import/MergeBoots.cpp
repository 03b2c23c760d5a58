/*
 * Builds one boot history out of two and picks the part of it that fits before a log. MergeBoots
 * sorts both lists, since its search depends on that order, pairs each wtmp boot with at most one
 * journal boot, adds the journal boots left over and trims overlaps. BootsBefore filters such a
 * list and leaves the times of the boots it keeps unchanged.
 */
#include "MergeBoots.h"

#include <algorithm>
#include <cstdlib>

namespace {

bool by_start(const Boot& a, const Boot& b)
{
	return a.start < b.start || (a.start == b.start && a.end < b.end);
}

// Negative when a gap lies between the boots: 100 to 200 against 150 to 300 gives 50, against 260
// to 300 gives -60.
int64 overlap(const Boot& a, const Boot& b)
{
	return std::min(a.end, b.end) - std::max(a.start, b.start);
}

bool same_boot(const Boot& a, const Boot& b)
{
	return overlap(a, b) > 0 || std::llabs(a.start - b.start) <= kSameBootTolerance;
}

// Whether candidate is a better match for boot than the best so far: the
// larger overlap, then the nearer start.
bool better_match(const Boot& boot, const Boot& candidate, const Boot& best)
{
	// Candidates that match by the tolerance alone have overlaps of zero or less, so among them
	// the smaller gap wins.
	const int64 gained = overlap(boot, candidate) - overlap(boot, best);
	if (gained != 0)
		return gained > 0;
	return std::llabs(boot.start - candidate.start) < std::llabs(boot.start - best.start);
}

Boot merged(const Boot& a, const Boot& b)
{
	Boot boot;
	boot.start = std::min(a.start, b.start);
	boot.end = std::max(a.end, b.end);
	boot.clean = a.clean || b.clean;
	boot.source = BootSource::Both;
	return boot;
}

} // namespace

BootList MergeBoots(BootList journal, BootList wtmp)
{
	std::sort(journal.begin(), journal.end(), by_start);
	std::sort(wtmp.begin(), wtmp.end(), by_start);

	std::vector<bool> taken(journal.size(), false);
	BootList boots;
	boots.reserve(journal.size() + wtmp.size());
	for (const Boot& boot : wtmp) {
		// Candidates start no later than the boot's end plus the tolerance;
		// the boots of one source follow each other, so a few before the
		// first such start can still overlap it.
		auto from
			= std::lower_bound(journal.begin(), journal.end(), boot.start - kSameBootTolerance,
				[](const Boot& j, int64 start) { return j.start < start; });
		while (from != journal.begin() && std::prev(from)->end > boot.start)
			--from;
		size_t best = journal.size();
		for (auto it = from; it != journal.end() && it->start <= boot.end + kSameBootTolerance;
			 ++it) {
			const size_t index = static_cast<size_t>(it - journal.begin());
			if (taken[index] || !same_boot(boot, *it))
				continue;
			if (best == journal.size() || better_match(boot, *it, journal[best]))
				best = index;
		}
		if (best == journal.size()) {
			boots.push_back(boot);
		} else {
			// A journal boot merged once is neither offered to later wtmp boots nor added again
			// below.
			taken[best] = true;
			boots.push_back(merged(journal[best], boot));
		}
	}
	for (size_t i = 0; i < journal.size(); i++) {
		if (!taken[i])
			boots.push_back(journal[i]);
	}

	std::sort(boots.begin(), boots.end(), by_start);
	// Boots 100 to 250 and 200 to 300 become 100 to 200 and 200 to 300.
	for (size_t i = 0; i + 1 < boots.size(); i++)
		boots[i].end = std::min(boots[i].end, boots[i + 1].start);
	return boots;
}

BootList BootsBefore(const BootList& boots, bool logHasRecord, int64 firstRecord)
{
	const int64 kLastTime = UINT32_MAX;
	BootList before;
	for (const Boot& boot : boots) {
		if (boot.start < 0 || boot.end > kLastTime || boot.end < boot.start)
			continue;
		// A boot that ends exactly at firstRecord is kept; one that starts there is not, even if
		// it has no length.
		if (logHasRecord && (boot.start >= firstRecord || boot.end > firstRecord))
			continue;
		before.push_back(boot);
	}
	return before;
}
