#include "KernelReport.h"

#include <algorithm>
#include <map>

#include "EntryKind.h"
#include "FigureText.h"
#include "HtmlReport.h"
#include "LogHistory.h"
#include "LogRuns.h"
#include "RunFactsText.h"
#include "SummaryLines.h"
#include "TextTable.h"
#include "TimeText.h"
#include "UptimeSummary.h"

namespace {

const std::vector<TextColumn> kColumns = {{"release", true}, {"boots", false}, {"crashes", false},
	{"crash rate", false}, {"average run", false}, {"first boot", true}, {"last boot", true}};

std::vector<std::string> cells(const KernelRow& row)
{
	return {PrintableText(KernelName(row)), std::to_string(row.boots),
		std::to_string(row.crashes), PercentText(row.crashPercent),
		DurationText(row.averageRunSeconds), LocalTimeText(row.firstBoot),
		LocalTimeText(row.lastBoot)};
}

} // namespace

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
		row.crashPercent = 100.0 * static_cast<double>(row.crashes) / static_cast<double>(row.boots);
		row.averageRunSeconds = runSeconds[kernel] / row.boots;
		rows.push_back(row);
	}
	std::stable_sort(rows.begin(), rows.end(), [](const KernelRow& a, const KernelRow& b) {
		return a.firstBoot < b.firstBoot;
	});
	return rows;
}

std::string KernelName(const KernelRow& row)
{
	return row.kernel.empty() ? "unknown" : row.kernel;
}

std::string KernelText(const std::vector<KernelRow>& rows)
{
	std::vector<std::vector<std::string>> table;
	for (const KernelRow& row : rows)
		table.push_back(cells(row));
	return TextTable("kernels", kColumns, table);
}

std::string KernelHtml(const std::vector<KernelRow>& rows)
{
	std::string out = "<h2>Kernels</h2>\n<table class=\"kernels\">\n<tr>";
	for (const TextColumn& column : kColumns)
		out += std::string("<th>") + column.title + "</th>";
	out += "</tr>\n";
	for (const KernelRow& row : rows) {
		out += "<tr>";
		for (const std::string& cell : cells(row))
			out += "<td>" + HtmlEscaped(cell) + "</td>";
		out += "</tr>\n";
	}
	return out + "</table>\n";
}

nlohmann::ordered_json KernelJson(const std::vector<KernelRow>& rows)
{
	nlohmann::ordered_json array = nlohmann::ordered_json::array();
	for (const KernelRow& row : rows) {
		array.push_back({
			{"kernel", row.kernel.empty() ? nlohmann::ordered_json(nullptr)
										  : nlohmann::ordered_json(row.kernel)},
			{"boots", row.boots},
			{"crashes", row.crashes},
			{"crash_percent", row.crashPercent},
			{"average_run_seconds", row.averageRunSeconds},
			{"first_boot", IsoLocalTime(row.firstBoot)},
			{"last_boot", IsoLocalTime(row.lastBoot)},
		});
	}
	return array;
}
