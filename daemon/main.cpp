/*
 * Runs the daemon unless the command line asks for something that ends at once. The arguments are
 * settled before any KobboDaemon exists, so --help, --version, --check and wrong usage never start
 * recording. Otherwise main runs the application loop and turns its outcome into the exit status.
 */
#include <Resources.h>
#include <cstdio>
#include <getopt.h>

#include "KobboDaemon.h"
#include "ProgramOutput.h"
#include "ProtectionCheck.h"

namespace {

void usage(FILE* stream)
{
	std::fprintf(stream,
		"Usage: uptraqd [--help] [--version] [--check]\n"
		"Records every boot and shutdown of this machine in its log; normally run\n"
		"as the service uptraqd.service. --check tells whether a restart within\n"
		"this boot is told from a new boot whatever the clock did. See uptraqd(8).\n");
}

// Answers the exit status when the arguments end the program before it
// records anything, or -1 to run.
int handle_arguments(int argc, char** argv)
{
	const option options[] = {
		{"help", no_argument, nullptr, 'h'},
		{"version", no_argument, nullptr, 'V'},
		{"check", no_argument, nullptr, 'c'},
		{nullptr, 0, nullptr, 0},
	};
	int choice;
	// The first option decides: "--version --check" prints the version and checks nothing.
	while ((choice = getopt_long(argc, argv, "", options, nullptr)) != -1) {
		switch (choice) {
			case 'h':
				usage(stdout);
				return 0;
			case 'c':
				return CheckProtection();
			case 'V': {
				const version_info version = app_version();
				std::printf("uptraqd %u.%u.%u\n", version.major, version.middle, version.minor);
				return 0;
			}
			// getopt_long has already named the bad option on standard error.
			default:
				usage(stderr);
				return 2;
		}
	}
	if (optind < argc) {
		std::fprintf(stderr, "uptraqd: unexpected argument '%s'\n", argv[optind]);
		usage(stderr);
		return 2;
	}
	return -1;
}

} // namespace

int main(int argc, char** argv)
{
	const int status = handle_arguments(argc, argv);
	// Output that could not be written turns even a status of 0 into 1.
	if (status >= 0)
		return OutputWritten("uptraqd") ? status : 1;
	KobboDaemon* daemon = new KobboDaemon();
	daemon->Run();
	// A failure of the kit has been said on standard error.
	const int exitStatus = daemon->InitCheck() != B_OK ? 1 : daemon->ExitStatus();
	// The exit status was read beforehand, as it lives in this object.
	delete daemon;
	return exitStatus;
}
