/*
 * Renders the same kernel rows as a text table, an HTML table and a JSON array. Text and HTML
 * share kColumns and the texts from cells, so they show the same figures. JSON bypasses both and
 * takes the numbers unformatted and the times in ISO form.
 */
#include "KernelReport.h"

#include "DateText.h"
#include "FigureText.h"
#include "HtmlReport.h"
#include "RunFactsText.h"
#include "SummaryLines.h"
#include "TextTable.h"
#include "UptimeSummary.h"

namespace {

// The order must match that of cells, which pairs with these titles by position alone.
const std::vector<TextColumn> kColumns = {{"release", true}, {"boots", false}, {"crashes", false},
	{"crash rate", false}, {"average run", false}, {"first boot", true}, {"last boot", true}};

std::vector<std::string> cells(const KernelRow& row)
{
	return {PrintableText(KernelName(row)), std::to_string(row.boots), std::to_string(row.crashes),
		PercentText(row.crashPercent), DurationText(row.averageRunSeconds),
		LocalTimeText(row.firstBoot), LocalTimeText(row.lastBoot)};
}

} // namespace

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
		// The cells hold plain text, so escaping happens here; the titles are constants without
		// special characters and go in as they are.
		for (const std::string& cell : cells(row))
			out += "<td>" + HtmlEscaped(cell) + "</td>";
		out += "</tr>\n";
	}
	return out + "</table>\n";
}

nlohmann::ordered_json KernelJson(const std::vector<KernelRow>& rows)
{
	// Made an array explicitly: a default JSON value is null, and no rows must give [].
	nlohmann::ordered_json array = nlohmann::ordered_json::array();
	for (const KernelRow& row : rows) {
		// The release goes in as recorded, without KernelName or PrintableText.
		array.push_back({
			{"kernel",
				row.kernel.empty() ? nlohmann::ordered_json(nullptr)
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
