#include "KernelRows.h"

#include <algorithm>
#include <map>

#include "EntryKind.h"
#include "LogHistory.h"
#include "LogRuns.h"

std::vector<KernelRow> KernelRows(const LogHistory& log)
{
	std::map<std::string, KernelRow> byKernel;
	std::map<std::string, int64> runSeconds;
	const int32 entries = log.Entries();
	for (int32 n = 0; n < entries; n++) {
		const EntryKind kind = KindOf(log, n);
		if (!Counts(kind))
			continue;
		const LogRun run = RunOf(log, n);
		const BootFacts* facts = log.Facts().Of(n);
		const std::string kernel = facts != nullptr ? facts->kernel : std::string();
		KernelRow& row = byKernel[kernel];
		if (row.boots == 0) {
			row.kernel = kernel;
			row.firstBoot = run.start;
			row.lastBoot = run.start;
		}
		row.boots++;
		if (kind == EntryKind::Crash)
			row.crashes++;
		row.firstBoot = std::min(row.firstBoot, run.start);
		row.lastBoot = std::max(row.lastBoot, run.start);
		runSeconds[kernel] += std::max<int64>(run.duration, 0);
	}
	std::vector<KernelRow> rows;
	for (auto& [kernel, row] : byKernel) {
		row.crashPercent
			= 100.0 * static_cast<double>(row.crashes) / static_cast<double>(row.boots);
		row.averageRunSeconds = runSeconds[kernel] / row.boots;
		rows.push_back(row);
	}
	std::stable_sort(rows.begin(), rows.end(),
		[](const KernelRow& a, const KernelRow& b) { return a.firstBoot < b.firstBoot; });
	return rows;
}

std::string KernelName(const KernelRow& row)
{
	return row.kernel.empty() ? "unknown" : row.kernel;
}
