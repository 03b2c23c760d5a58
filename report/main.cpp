// uptraq-report: the uptime summary and the viewer's charts, computed from
// the log by the chart model, reported in one of the formats of the format
// table; the charts as pictures are drawn by the viewer's program.
#include <Resources.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "ChartModel.h"
#include "LogSource.h"
#include "OutputFile.h"
#include "PictureFiles.h"
#include "ReportFormats.h"
#include "ReportLog.h"
#include "ReportOptions.h"
#include "ReportOutput.h"
#include "ReportStream.h"
#include "TemporaryFiles.h"
#include "ViewerPictures.h"

namespace {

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

// A reader that went away (a pipe into head) ends the report quietly, as
// the signal would have ended it, once the temporary files are gone.
int write_failed(int error, const char* what = "cannot write the report: ")
{
	if (error == EPIPE)
		return 128 + SIGPIPE;
	return fail(what + std::string(std::strerror(error)));
}

} // namespace

int main(int argc, char** argv)
{
	temporary_files::EndOnTerminationSignals();
	signal(SIGPIPE, SIG_IGN);
	ReportOutput output;

	const ParsedOptions parsed = ParseOptions(argc, argv);
	if (!parsed.Ok()) {
		fprintf(stderr, "uptraq-report: %s\n%s", parsed.error.c_str(), UsageText());
		return 2;
	}
	const ReportOptions& options = parsed.options;
	if (options.help || options.version) {
		if (!output.Write(options.help ? UsageText() : version_text()))
			return write_failed(errno, "cannot write: ");
		return 0;
	}

	LogSource source;
	if (std::string reason = source.Use(options.logFile); !reason.empty())
		return fail(reason);
	if (!options.pngDirectory.empty()) {
		if (std::string reason = PreparePictureDirectory(options.pngDirectory); !reason.empty())
			return fail(reason);
	}

	const int64 now = time(nullptr);
	ReportLog log;
	if (std::string reason = log.Load(options, source, now); !reason.empty())
		return fail(reason);
	if (!options.pngDirectory.empty()) {
		bool failed = false;
		const std::string reason = DrawPicturesWithViewer(argc, argv, now, &failed);
		if (failed)
			return reason.empty() ? 1 : fail(reason);
	}

	const FormatSpec& format = FormatSpecOf(options.format);
	const std::vector<WindowReading> windows = WindowsFor(format, options, log.History());
	const ReportInput input{options, log.File(), log.History(), log.Summary(), windows};
	if (format.file != nullptr) {
		ReportStream page;
		format.write(input, page);
		if (std::string reason = WriteWholeFile(options.*format.file, page.Text(), output.Descriptor()); !reason.empty())
			return fail(reason);
		return 0;
	}
	if (output.Descriptor() < 0)
		return write_failed(EBADF);
	ReportStream out(output.Descriptor());
	format.write(input, out);
	if (!out.Flush())
		return write_failed(out.Error());
	return 0;
}
