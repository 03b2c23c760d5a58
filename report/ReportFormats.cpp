#include "ReportFormats.h"

#include "CsvReport.h"
#include "HtmlReport.h"
#include "JsonReport.h"
#include "LogRuns.h"
#include "Metrics.h"
#include "TextReport.h"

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
		case WindowRole::Other:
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

std::string write_text(const ReportInput& input)
{
	return SummaryText(input.summary) + "\n" + TextReport(input.windows, input.options.list);
}

std::string write_summary(const ReportInput& input)
{
	return SummaryText(input.summary);
}

std::string write_csv(const ReportInput& input)
{
	return CsvReport(input.windows, input.options.list ? RunsOf(input.log) : std::vector<LogRun>());
}

std::string write_json(const ReportInput& input)
{
	return JsonReport(input.summary, input.windows, input.options.list,
		input.options.list ? RunsOf(input.log) : std::vector<LogRun>());
}

std::string write_html(const ReportInput& input)
{
	return HtmlReport(input.summary, input.windows);
}

std::string write_metrics(const ReportInput& input)
{
	return MetricsText(MetricsOf(input.log));
}

constexpr uint32 kTakesAll = kTakesList | kTakesTimelines | kTakesRange;

} // namespace

const std::vector<FormatSpec>& FormatTable()
{
	static const std::vector<FormatSpec> table = {
		{ReportFormat::Text, nullptr, nullptr, kTakesAll, text_windows, write_text},
		{ReportFormat::Summary, "--summary", nullptr, kTakesRange, no_windows, write_summary},
		{ReportFormat::Csv, "--csv", nullptr, kTakesList | kTakesRange, every_chart, write_csv},
		{ReportFormat::Json, "--json", nullptr, kTakesList | kTakesRange, every_chart, write_json},
		{ReportFormat::Html, "--html", &ReportOptions::htmlFile, kTakesRange, every_chart,
			write_html},
		// Counters over the whole log: a range would make them go back.
		{ReportFormat::Metrics, "--metrics", nullptr, 0, no_windows, write_metrics},
	};
	return table;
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
		if (row.option != nullptr && option == row.option)
			return &row;
	}
	return nullptr;
}
