#include "ReportPictures.h"

#include <Application.h>
#include <FileReplace.h>
#include <TerminationSignals.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "ChartPictures.h"
#include "PictureRequest.h"

namespace {

// The viewer's own: the application object checks it against the
// program's resources.
const char kSignature[] = "application/x-vnd.qz-uptraq";

int fail(const std::string& reason)
{
	fprintf(stderr, "uptraq-report: %s\n", reason.c_str());
	return 1;
}

// Answers false, with errno set, when standard input could not be read to
// its end.
bool read_all(int fd, std::string* text)
{
	char buffer[65536];
	for (;;) {
		const ssize_t got = read(fd, buffer, sizeof buffer);
		if (got == 0)
			return true;
		if (got < 0) {
			if (errno == EINTR)
				continue;
			return false;
		}
		text->append(buffer, static_cast<size_t>(got));
	}
}

} // namespace

int DrawReportPictures(int argc, char**)
{
	if (argc != 1)
		return fail("the picture mode takes its charts on standard input, and no argument");
	std::string text;
	if (!read_all(STDIN_FILENO, &text))
		return fail(std::string("cannot read the charts to draw: ") + std::strerror(errno));
	PictureRequest request;
	if (std::string reason = DecodePictureRequest(text, &request); !reason.empty())
		return fail(reason);

	BApplication application(kSignature);
	// Nothing to clean up: a termination signal (the report passes its own
	// on) ends the drawing at once instead of waiting in the unused loop,
	// also where the viewer was started with it ignored (in the background
	// of a shell).
	const sigset_t termination = kit::termination_signals();
	for (int signal = 1; signal < NSIG; signal++) {
		if (sigismember(&termination, signal) == 1)
			std::signal(signal, SIG_DFL);
	}
	pthread_sigmask(SIG_UNBLOCK, &termination, nullptr);
	const std::string reason = DrawChartPictures(request.charts, request.width, request.height,
		[](size_t chart, int32 page, const std::vector<uint8>& png) -> std::string {
			const std::string header = PictureFrameHeader({chart, page, png.size()});
			if (!kit::write_all(STDOUT_FILENO, header.data(), header.size())
				|| !kit::write_all(STDOUT_FILENO, png.data(), png.size()))
				return std::string("cannot hand back the pictures: ") + std::strerror(errno);
			return {};
		});
	return reason.empty() ? 0 : fail(reason);
}
