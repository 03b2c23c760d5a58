/*
 * Makes the report in any of its formats from a loaded log, by way of one table. A row is looked
 * up by option or by format; WindowsFor then runs the row's needs function over the window slots
 * and reads those it accepts, and the row's write function turns these readings, the summary and
 * the log into text on a ReportStream. The writers share no state: what they use comes in the
 * ReportInput, so the windows must have been read for the same row.
 */
#include "ReportFormats.h"

#include <memory>

#include "AwakeHistory.h"
#include "CsvReport.h"
#include "HtmlReport.h"
#include "JsonReport.h"
#include "KernelReport.h"
#include "LogHistory.h"
#include "Metrics.h"
#include "ReportStream.h"
#include "RunList.h"
#include "StateAt.h"
#include "TextReport.h"
#include "TopRuns.h"

namespace {

bool text_windows(const ReportOptions& options, WindowRole role)
{
	switch (role) {
		case WindowRole::Chart:
		case WindowRole::ShutdownReasons:
			return true;
		case WindowRole::Timeline:
			return options.timelines;
		case WindowRole::List:
			return options.list;
		// The summary window is not read, as write_text makes that part from input.summary.
		case WindowRole::Summary:
			break;
	}
	return false;
}

bool no_windows(const ReportOptions&, WindowRole)
{
	return false;
}

bool every_chart(const ReportOptions&, WindowRole role)
{
	return IsChart(role);
}

// Whether the charts read the awake history: with --awake, where the boot
// facts know of sleeps to take out; without facts they are the real ones.
bool awake_only(const ReportInput& input)
{
	return input.options.awake && input.log.Facts().Any();
}

// The runs --list shows, in its order; null without --list.
std::unique_ptr<RunList> list_of(const ReportInput& input)
{
	if (!input.options.list)
		return nullptr;
	return std::make_unique<RunList>(
		ListedRuns(input.log, input.options.newest, input.options.last));
}

void write_text(const ReportInput& input, ReportStream& out)
{
	const ReportOptions& options = input.options;
	out << SummaryText(input.summary) << "\n";
	if (awake_only(input))
		out << kAwakeOnlyText << "\n\n";
	if (options.kernels)
		out << KernelText(KernelRows(input.log)) << "\n";
	if (options.top > 0)
		out << TopRunsText(input.log, TopRunsOf(input.log, options.top)) << "\n";
	// hasAt decides, not at: 0 is both the default and a moment that can be asked for.
	if (options.hasAt)
		out << StateAtText(input.log, StateAtTime(input.log, options.at)) << "\n";
	// The temporary RunList lives until the end of this statement, so the bare pointer holds
	// throughout the call; it is null without --list.
	TextReport(input.windows, list_of(input).get(), out);
}

void write_summary(const ReportInput& input, ReportStream& out)
{
	out << SummaryText(input.summary);
}

void write_csv(const ReportInput& input, ReportStream& out)
{
	CsvReport(input.windows, list_of(input).get(), out);
}

void write_json(const ReportInput& input, ReportStream& out)
{
	const ReportOptions& options = input.options;
	// An ordered_json keeps its members in the order they are added, so the order of the tests
	// below is the order within sections. A section not asked for is left out.
	nlohmann::ordered_json sections = nlohmann::ordered_json::object();
	if (options.kernels)
		sections["kernels"] = KernelJson(KernelRows(input.log));
	if (options.top > 0)
		sections["top"] = TopRunsJson(input.log, TopRunsOf(input.log, options.top));
	if (options.hasAt)
		sections["at"] = StateAtJson(input.log, StateAtTime(input.log, options.at));
	if (awake_only(input))
		sections["awake_only"] = true;
	JsonReport(input.summary, input.windows, list_of(input).get(), out, sections);
}

void write_html(const ReportInput& input, ReportStream& out)
{
	// Declared out here because HtmlReport gets a pointer to it. The pointer is null without
	// --kernels, which differs from a table without rows.
	std::vector<KernelRow> kernels;
	if (input.options.kernels)
		kernels = KernelRows(input.log);
	out << HtmlReport(input.summary, input.windows, input.options.kernels ? &kernels : nullptr,
		awake_only(input));
}

void write_metrics(const ReportInput& input, ReportStream& out)
{
	// Reads the loaded file and not input.log, the history a range may have cut.
	out << MetricsText(MetricsOf(input.file));
}

// A new kTakes flag has to be added here too, or ParseOptions refuses its option for the text
// report.
constexpr uint32 kTakesAll = kTakesList | kTakesTimelines | kTakesRange | kTakesKernels
	| kTakesAwake | kTakesTop | kTakesAt;

} // namespace

const std::vector<FormatSpec>& FormatTable()
{
	// Static, because FormatOfOption hands out pointers to the rows and ParseOptions compares
	// formats by these addresses. The text row has to stay first: FormatSpecOf falls back to it.
	static const std::vector<FormatSpec> table = {
		{ReportFormat::Text, nullptr, nullptr, kTakesAll, text_windows, write_text},
		{ReportFormat::Summary, "--summary", nullptr, kTakesRange, no_windows, write_summary},
		{ReportFormat::Csv, "--csv", nullptr, kTakesList | kTakesRange | kTakesAwake, every_chart,
			write_csv},
		{ReportFormat::Json, "--json", nullptr,
			kTakesList | kTakesRange | kTakesKernels | kTakesAwake | kTakesTop | kTakesAt,
			every_chart, write_json},
		{ReportFormat::Html, "--html", &ReportOptions::htmlFile,
			kTakesRange | kTakesKernels | kTakesAwake, every_chart, write_html},
		// Counters over the whole log: a range would make them go back.
		{ReportFormat::Metrics, "--metrics", nullptr, 0, no_windows, write_metrics},
	};
	return table;
}

std::vector<WindowReading> WindowsFor(const FormatSpec& format, const ReportOptions& options,
	const LogHistory& log)
{
	return ReadWindows(options, log, format.needs);
}

std::vector<WindowReading> ReadWindows(const ReportOptions& options, const LogHistory& log,
	bool (*wanted)(const ReportOptions& options, WindowRole role))
{
	std::vector<WindowReading> windows;
	// Sleep as off: the charts that spread time read the runs split at
	// their sleeps.
	std::unique_ptr<AwakeHistory> awake;
	// Made once, before the loop, for all slots to share; null without --awake. It is gone when
	// this function returns.
	if (options.awake)
		awake = std::make_unique<AwakeHistory>(log);
	for (int32 slot = 0; slot < kWindowSlotCount; slot++) {
		if (wanted(options, kChartSlots[slot].role))
			windows.push_back(ReadSlot(slot, ChartHistory(kChartSlots[slot], log, awake.get())));
	}
	return windows;
}

const FormatSpec& FormatSpecOf(ReportFormat format)
{
	for (const FormatSpec& row : FormatTable()) {
		if (row.format == format)
			return row;
	}
	return FormatTable().front();
}

const FormatSpec* FormatOfOption(const std::string& option)
{
	for (const FormatSpec& row : FormatTable()) {
		// The text row has a null option, which must not reach the string comparison.
		if (row.option != nullptr && option == row.option)
			return &row;
	}
	return nullptr;
}
