// uptraq-report: builds the viewer's windows offscreen from the log and
// reports what they show, as text, CSV or metrics, and as pictures.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "Application.h"
#include "KobboDefs.h"
#include "LogSource.h"
#include "Metrics.h"
#include "PictureFiles.h"
#include "ReportFormats.h"
#include "ReportOptions.h"
#include "ReportOutput.h"
#include "ReportWindows.h"
#include "Resources.h"
#include "WindowPictures.h"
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

// The windows a report needs: the charts for text and CSV, the log window
// for its lines, all for pictures (the summary window only there: its
// figures are the log's own); the metrics come from the log alone.
bool is_wanted(const ReportOptions& options, int32 kind)
{
	if (!options.pngDirectory.empty())
		return true;
	if (options.format == ReportFormat::Metrics || kind == KIND_AVERAGE_UPTIME)
		return false;
	return kind != KIND_LOGFILE || options.list;
}

std::string report_text(const ReportOptions& options, const myLogfile& log,
	const std::vector<WindowReading>& readings)
{
	switch (options.format) {
		case ReportFormat::Csv:
			return CsvReport(readings, options.list);
		case ReportFormat::Metrics:
			return MetricsText(MetricsOf(log));
		case ReportFormat::Text:
			break;
	}
	return TextReport(readings, options.list);
}

} // namespace

int main(int argc, char** argv)
{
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
	myLogfile log;
	log.LoadToRam();
	if (std::string reason = source.LoadProblem(log); !reason.empty())
		return fail(reason);
	ReportWindows windows(&log, [&options](int32 kind) { return is_wanted(options, kind); });
	const std::vector<WindowReading> readings = windows.Readings();

	if (!options.pngDirectory.empty()) {
		std::string reason = SavePictures(windows.Windows(), options.pngDirectory, options.width,
			options.height);
		if (!reason.empty())
			return fail(reason);
	}
	if (!output.Write(report_text(options, log, readings)))
		return fail(std::string("cannot write the report: ") + std::strerror(errno));
	return 0;
}
