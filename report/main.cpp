// uptraq-report: the uptime summary and the viewer's charts, computed from
// the log by the chart model, reported in one of the formats of the format
// table; the charts as pictures are drawn by the viewer's program.
#include <FileReplace.h>
#include <Resources.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

#include "ChartModel.h"
#include "LogSource.h"
#include "OutputFile.h"
#include "PictureFiles.h"
#include "ProgramOutput.h"
#include "ReportFormats.h"
#include "ReportLog.h"
#include "ReportOptions.h"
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

// Whether standard output is open. When it is not, /dev/null takes its
// descriptor, so that no file the report opens is taken for it.
bool standard_output_open()
{
	if (fcntl(STDOUT_FILENO, F_GETFD) >= 0)
		return true;
	const int discard = open("/dev/null", O_WRONLY);
	if (discard >= 0 && discard != STDOUT_FILENO)
		close(discard);
	return false;
}

} // namespace

int main(int argc, char** argv)
{
	temporary_files::EndOnTerminationSignals();
	signal(SIGPIPE, SIG_IGN);
	// Standard output carries the report and nothing else, and standard
	// error only what went wrong, so that a job run from cron says nothing
	// when all is well: the chart functions' diagnostic lines are not printed.
	SetPrintOutput(false);
	const bool outputOpen = standard_output_open();

	const ParsedOptions parsed = ParseOptions(argc, argv);
	if (!parsed.Ok()) {
		fprintf(stderr, "uptraq-report: %s\n%s", parsed.error.c_str(), UsageText());
		return 2;
	}
	const ReportOptions& options = parsed.options;
	if (options.help || options.version) {
		const std::string text = options.help ? UsageText() : version_text();
		if (!outputOpen)
			return write_failed(EBADF, "cannot write: ");
		if (!kit::write_all(STDOUT_FILENO, text.data(), text.size()))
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
		const std::vector<WindowReading> charts = ReadWindows(options, log.History(),
			[](const ReportOptions&, WindowRole role) { return IsChart(role); });
		bool failed = false;
		const std::string reason = DrawPicturesWithViewer(charts, options.pngDirectory,
			options.width, options.height, &failed);
		if (failed)
			return reason.empty() ? 1 : fail(reason);
	}

	const FormatSpec& format = FormatSpecOf(options.format);
	const std::vector<WindowReading> windows = WindowsFor(format, options, log.History());
	const ReportInput input{options, log.File(), log.History(), log.Summary(), windows};
	if (format.file != nullptr) {
		ReportStream page;
		format.write(input, page);
		if (std::string reason = WriteWholeFile(options.*format.file, page.Text()); !reason.empty())
			return fail(reason);
		return 0;
	}
	if (!outputOpen)
		return write_failed(EBADF);
	ReportStream out(STDOUT_FILENO);
	format.write(input, out);
	if (!out.Flush())
		return write_failed(out.Error());
	return 0;
}
