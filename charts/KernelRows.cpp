#include "KernelRows.h"

#include <algorithm>
#include <unordered_map>

#include "EntryKind.h"
#include "LogHistory.h"
#include "LogRuns.h"

std::vector<KernelRow> KernelRows(const LogHistory& log)
{
	static const std::string kUnknown;
	// A row per release, found by a hash of its name: a million boots take
	// a lookup each, not a walk down a tree of names.
	std::vector<KernelRow> rows;
	std::vector<int64> runSeconds;
	std::unordered_map<std::string, size_t> rowOf;
	const int32 entries = log.Entries();
	for (int32 n = 0; n < entries; n++) {
		const EntryKind kind = KindOf(log, n);
		if (!Counts(kind))
			continue;
		const LogRun run = RunOf(log, n);
		const BootFacts* facts = log.Facts().Of(n);
		const std::string& kernel = facts != nullptr ? facts->kernel : kUnknown;
		const auto [found, added] = rowOf.try_emplace(kernel, rows.size());
		if (added) {
			KernelRow& row = rows.emplace_back();
			row.kernel = kernel;
			row.firstBoot = run.start;
			row.lastBoot = run.start;
			runSeconds.push_back(0);
		}
		KernelRow& row = rows[found->second];
		row.boots++;
		if (kind == EntryKind::Crash)
			row.crashes++;
		row.firstBoot = std::min(row.firstBoot, run.start);
		row.lastBoot = std::max(row.lastBoot, run.start);
		runSeconds[found->second] += std::max<int64>(run.duration, 0);
	}
	for (size_t i = 0; i < rows.size(); i++) {
		KernelRow& row = rows[i];
		row.crashPercent
			= 100.0 * static_cast<double>(row.crashes) / static_cast<double>(row.boots);
		row.averageRunSeconds = runSeconds[i] / row.boots;
	}
	// Releases that first booted at the same moment in the order of their
	// names.
	std::sort(rows.begin(), rows.end(), [](const KernelRow& a, const KernelRow& b) {
		return a.firstBoot != b.firstBoot ? a.firstBoot < b.firstBoot : a.kernel < b.kernel;
	});
	return rows;
}

std::string KernelName(const KernelRow& row)
{
	return row.kernel.empty() ? "unknown" : row.kernel;
}
