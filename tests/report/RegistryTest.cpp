// The slot table is the one list of the charts: every chart row of it shows
// in every format that shows charts, as each format's row of the format
// table asks the chart model for it, with nothing else naming the charts.
#include <gtest/gtest.h>

#include "ChartSlots.h"
#include "HostRecord.h"
#include "LocalZone.h"
#include "LogHistory.h"
#include "ReportFormats.h"
#include "ReportStream.h"
#include "myLogfile.h"

namespace {

constexpr int64 kT = 946684800; // 2000-01-01 00:00:00 UTC

// How a chart's row shows in a format's output.
struct Format {
	ReportFormat format;
	std::vector<std::string> arguments;
	std::string (*shown)(const ChartSlot& row);
};

std::string as_title_line(const ChartSlot& row)
{
	return std::string("\n") + row.title + "\n";
}

std::string as_csv_rows(const ChartSlot& row)
{
	return std::string("\n") + row.title + ",0,";
}

std::string as_json_chart(const ChartSlot& row)
{
	return std::string("\"title\": \"") + row.title + "\"";
}

std::string as_html_figure(const ChartSlot& row)
{
	return std::string("<figcaption>") + row.title + " <small>";
}

TEST(Registry, EveryChartRowShowsInTheTextCsvJsonAndHtml)
{
	const std::vector<LogRecord> records = {Record(kT + 3600, LOG_START),
		Record(kT + 7200, LOG_SHUTDOWN), Record(kT + 40 * 86400, LOG_START)};
	const LogHistory log(records.data(), 3, kT + 41 * 86400);
	const myLogfile file;
	const UptimeSummary summary = SummarizeLog(log);
	const Format formats[] = {
		{ReportFormat::Text, {"--timelines"}, as_title_line},
		{ReportFormat::Csv, {"--csv"}, as_csv_rows},
		{ReportFormat::Json, {"--json"}, as_json_chart},
		{ReportFormat::Html, {"--html", "page.html"}, as_html_figure},
	};
	int32 charts = 0;
	for (const Format& format : formats) {
		std::vector<const char*> argv = {"uptraq-report"};
		for (const std::string& argument : format.arguments)
			argv.push_back(argument.c_str());
		const ParsedOptions parsed = ParseOptions(static_cast<int>(argv.size()), argv.data());
		ASSERT_TRUE(parsed.Ok()) << parsed.error;
		const FormatSpec& writer = FormatSpecOf(format.format);
		ASSERT_EQ(writer.format, format.format);
		const std::vector<WindowReading> windows = WindowsFor(writer, parsed.options, log);
		ReportStream out;
		writer.write({parsed.options, file, log, summary, windows}, out);
		for (const ChartSlot& row : kChartSlots) {
			if (!row.IsChart())
				continue;
			SCOPED_TRACE(std::string(row.title) + " in " + format.arguments.front());
			charts++;
			EXPECT_NE(out.Text().find(format.shown(row)), std::string::npos) << out.Text();
		}
	}
	EXPECT_EQ(charts, 4 * 9);
}

} // namespace
