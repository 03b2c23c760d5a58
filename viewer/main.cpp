// uptraq, the viewer: shows the uptime log in its charts, a summary and a
// list; and draws the charts as pictures for uptraq-report --png.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <getopt.h>
#include <malloc.h>
#include <string>
#include <unistd.h>

#include "KobboApp.h"
#include "ReportPictures.h"
#include "Resources.h"

namespace {

const char kUsage[]
	= "Usage: uptraq [--log FILE] | --help | --version\n"
	  "Shows how long and when this machine runs, from the log that uptraqd keeps,\n"
	  "in eight bar charts, a summary and a list of all runs.\n"
	  "\n"
	  "  --log FILE  show the log FILE (a copy, another machine's log), read-only\n"
	  "  --help      show this help\n"
	  "  --version   show the version\n";

// Answers whether the text reached standard output.
bool print(const std::string& text)
{
	return std::fputs(text.c_str(), stdout) != EOF && std::fflush(stdout) == 0;
}

std::string version_text()
{
	const version_info version = app_version();
	return "uptraq " + std::to_string(version.major) + "." + std::to_string(version.middle) + "."
		+ std::to_string(version.minor) + "\n";
}

} // namespace

int main(int argc, char** argv)
{
	if (argc > 1 && std::string(argv[1]) == kReportPicturesOption)
		return DrawReportPictures(argc - 1, argv + 1);
	// Help and version need no display, so they come before the application.
	static const option kOptions[] = {
		{"help", no_argument, nullptr, 'h'},
		{"version", no_argument, nullptr, 'V'},
		{"log", required_argument, nullptr, 'l'},
		{nullptr, 0, nullptr, 0},
	};
	// The log's full path: it names this copy for the single launch too.
	std::string logPath;
	for (int option; (option = getopt_long(argc, argv, "", kOptions, nullptr)) != -1;) {
		switch (option) {
			case 'l': {
				char* full = realpath(optarg, nullptr);
				if (full == nullptr || access(full, R_OK) != 0) {
					std::fprintf(stderr, "uptraq: cannot read the log %s: %s\n", optarg,
						std::strerror(errno));
					std::free(full);
					return 2;
				}
				logPath = full;
				std::free(full);
				break;
			}
			case 'h':
				return print(kUsage) ? 0 : 1;
			case 'V':
				return print(version_text()) ? 0 : 1;
			default: // getopt_long has named the option
				std::fputs(kUsage, stderr);
				return 2;
		}
	}
	if (optind < argc) {
		std::fprintf(stderr, "uptraq: unexpected argument %s\n%s", argv[optind], kUsage);
		return 2;
	}

	// The few threads (the charts computed ahead, fontconfig's start) share
	// the main thread's heap: what the charts thread frees once a window has
	// taken its columns is then reused for the next window's bars, instead
	// of staying in an arena of its own.
	mallopt(M_ARENA_MAX, 1);
	KobboApp* app = new KobboApp(logPath.empty() ? nullptr : logPath.c_str());
	// The kit has said on standard error what failed.
	if (app->InitCheck() == B_OK)
		app->Run();
	const status_t status = app->InitCheck();
	// A run that could not save its frames or choices has said so.
	const int exitStatus = status == B_OK ? app->Finish() : 1;
	delete app;
	return exitStatus;
}
