// uptraq-report: the uptime summary and the viewer's windows, built offscreen
// from the log, reported in one of the formats of the format table, and the
// charts as pictures.
#include <Application.h>
#include <Resources.h>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "ChartPictures.h"
#include "LoadRecords.h"
#include "LogRuns.h"
#include "LogSource.h"
#include "OutputFile.h"
#include "PictureFiles.h"
#include "ReportClock.h"
#include "ReportFormats.h"
#include "ReportOptions.h"
#include "ReportOutput.h"
#include "ReportWindows.h"
#include "TemporaryFiles.h"
#include "UptimeSummary.h"
#include "myLogfile.h"

namespace {

const char kSignature[] = "application/x-vnd.qz-uptraq-report";

int fail(const std::string& reason)
{
	fprintf(stderr, "uptraq-report: %s\n", reason.c_str());
	return 1;
}

std::string version_text()
{
	const version_info version = app_version();
	return "uptraq-report " + std::to_string(version.major) + "." + std::to_string(version.middle)
		+ "." + std::to_string(version.minor) + "\n";
}

// The log within the options' range, read as of the range's end; without a
// range the log itself. Answers why it could not be made, or an empty text.
std::string limit_to_range(const ReportOptions& options, std::unique_ptr<myLogfile>* log)
{
	if (!options.hasSince && !options.hasUntil)
		return {};
	const time_t now = time(nullptr);
	const int64 until = options.hasUntil && options.until < now ? options.until : now;
	const std::vector<LogRecord> records = RecordsWithin(RunsOf(**log),
		options.hasSince ? options.since : INT64_MIN, until);
	SetReportPresent(static_cast<time_t>(until));
	return LoadRecords(records, log);
}

} // namespace

int main(int argc, char** argv)
{
	temporary_files::EndOnTerminationSignals();
	ReportOutput output;

	const ParsedOptions parsed = ParseOptions(argc, argv);
	if (!parsed.Ok()) {
		fprintf(stderr, "uptraq-report: %s\n%s", parsed.error.c_str(), UsageText());
		return 2;
	}
	const ReportOptions& options = parsed.options;
	if (options.help || options.version) {
		if (!output.Write(options.help ? UsageText() : version_text()))
			return fail(std::string("cannot write: ") + std::strerror(errno));
		return 0;
	}

	LogSource source;
	if (std::string reason = source.Use(options.logFile); !reason.empty())
		return fail(reason);
	if (!options.pngDirectory.empty()) {
		if (std::string reason = PreparePictureDirectory(options.pngDirectory); !reason.empty())
			return fail(reason);
	}

	BApplication application(kSignature);
	auto log = std::make_unique<myLogfile>();
	log->LoadToRam();
	if (std::string reason = source.LoadProblem(*log); !reason.empty())
		return fail(reason);
	if (std::string reason = limit_to_range(options, &log); !reason.empty())
		return fail(reason);
	const UptimeSummary summary = options.hasSince
		? SummarizeLog(*log, options.since, time(nullptr))
		: SummarizeLog(*log);

	const FormatSpec& format = FormatSpecOf(options.format);
	// Pictures show every chart.
	ReportWindows windows(log.get(), [&options, &format](WindowRole role) {
		return (!options.pngDirectory.empty() && IsChart(role)) || format.needs(options, role);
	});
	const std::vector<WindowReading> readings = windows.Readings();

	std::vector<WindowReading> charts;
	std::vector<WindowReading> wanted;
	for (const WindowReading& reading : readings) {
		if (IsChart(reading.role))
			charts.push_back(reading);
		if (format.needs(options, reading.role))
			wanted.push_back(reading);
	}
	if (!options.pngDirectory.empty()) {
		std::string reason = SaveChartPictures(charts, options.pngDirectory, options.width,
			options.height);
		if (!reason.empty())
			return fail(reason);
	}
	const std::string report = format.write({options, *log, summary, wanted});
	if (format.file != nullptr) {
		if (std::string reason = WriteWholeFile(options.*format.file, report); !reason.empty())
			return fail(reason);
	} else if (!output.Write(report)) {
		return fail(std::string("cannot write the report: ") + std::strerror(errno));
	}
	return 0;
}
