/*
 * Parses the present and the report's options, loads the log against that present, reads the chart
 * windows' contents and saves them as pictures. Loading and saving answer with a reason that is
 * empty on success, and the first failure ends the run through fail() with status 1.
 */
#include "ReportPictures.h"

#include <Application.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ChartModel.h"
#include "ChartPictures.h"
#include "ReportFormats.h"
#include "ReportLog.h"
#include "ReportOptions.h"
#include "TemporaryFiles.h"

namespace {

// The viewer's own: the application object checks it against the
// program's resources.
const char kSignature[] = "application/x-vnd.qz-uptraq";

int fail(const std::string& reason)
{
	fprintf(stderr, "uptraq-report: %s\n", reason.c_str());
	return 1;
}

} // namespace

int DrawReportPictures(int argc, char** argv)
{
	temporary_files::EndOnTerminationSignals();
	if (argc < 2)
		return fail("no present given for the pictures");
	char* end = nullptr;
	const long long now = std::strtoll(argv[1], &end, 10);
	// The argument must be a number to its end: for "12x" end stops at the x, and for an empty
	// argument it does not move.
	if (end == argv[1] || *end != '\0')
		return fail(std::string("not a present: ") + argv[1]);
	// The present stands where the program's name stood.
	const ParsedOptions parsed = ParseOptions(argc - 1, argv + 1);
	if (!parsed.Ok())
		return fail(parsed.error);
	const ReportOptions& options = parsed.options;
	LogSource source;
	if (std::string reason = source.Use(options.logFile); !reason.empty())
		return fail(reason);
	ReportLog log;
	if (std::string reason = log.Load(options, source, now); !reason.empty())
		return fail(reason);

	// Made only once the options and the log are good, and before any drawing, because views and
	// bitmaps need an application object.
	BApplication application(kSignature);
	const std::vector<WindowReading> charts = ReadWindows(options, log.History(),
		[](const ReportOptions&, WindowRole role) { return IsChart(role); });
	if (std::string reason = SaveChartPictures(charts, options.pngDirectory, options.width,
			options.height);
		!reason.empty())
		return fail(reason);
	return 0;
}
