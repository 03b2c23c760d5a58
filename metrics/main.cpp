// uptraq-metrics: the uptime log's figures in the Prometheus text format,
// printed, or published into node_exporter's textfile directory. It links
// no GUI library, so that it installs on a server beside the recorder.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <getopt.h>
#include <string>

#include "LogAccess.h"
#include "LogLoadText.h"
#include "Metrics.h"
#include "TemporaryFiles.h"
#include "Textfile.h"
#include "myLogfile.h"

namespace {

const char kUsage[] = "Usage: uptraq-metrics [--textfile-dir DIR]\n"
					  "       uptraq-metrics --help | --version\n"
					  "Writes the uptime log's figures in the Prometheus text format to standard\n"
					  "output, or with --textfile-dir to DIR/uptraq.prom for the node exporter's\n"
					  "textfile collector, replacing that file at once and only when a figure\n"
					  "changed.\n";

int fail(const std::string& reason)
{
	fprintf(stderr, "uptraq-metrics: %s\n", reason.c_str());
	return 1;
}

int usage_error(const std::string& reason)
{
	fprintf(stderr, "uptraq-metrics: %s\n%s", reason.c_str(), kUsage);
	return 2;
}

bool print(const std::string& text)
{
	return fwrite(text.data(), 1, text.size(), stdout) == text.size() && fflush(stdout) == 0;
}

} // namespace

int main(int argc, char** argv)
{
	static const option kOptions[] = {
		{"textfile-dir", required_argument, nullptr, 'd'},
		{"help", no_argument, nullptr, 'h'},
		{"version", no_argument, nullptr, 'V'},
		{nullptr, 0, nullptr, 0},
	};
	// A signal ends the run with no temporary left, the published file old
	// or new; a closed pipe makes the write fail, and that is said.
	std::signal(SIGPIPE, SIG_IGN);
	temporary_files::EndOnTerminationSignals();
	std::string directory;
	opterr = 0;
	for (;;) {
		const int option = getopt_long(argc, argv, ":", kOptions, nullptr);
		if (option == -1)
			break;
		switch (option) {
			case 'd':
				directory = optarg;
				if (directory.empty())
					return usage_error("--textfile-dir needs a directory");
				break;
			case 'h':
				return print(kUsage) ? 0 : fail(std::string("cannot write: ") + strerror(errno));
			case 'V':
				return print("uptraq-metrics " UPTRAQ_VERSION "\n")
					? 0
					: fail(std::string("cannot write: ") + strerror(errno));
			case ':':
				return usage_error(std::string(argv[optind - 1]) + " needs a value");
			default:
				return usage_error(std::string("unknown option ") + argv[optind - 1]);
		}
	}
	if (optind < argc)
		return usage_error(std::string("unexpected argument ") + argv[optind]);

	myLogfile log;
	const std::string path = log.FilePath() != nullptr ? log.FilePath() : "";
	// A missing log is a machine that has recorded nothing yet.
	if (std::string reason = UnreadableReason(path); !reason.empty() && reason != strerror(ENOENT))
		return fail("cannot read the log " + path + ": " + reason);
	log.ReadFactsInBlocks();
	log.LoadToRam();
	// Counters that drop to 0 would read as a reset: a log that did not
	// load publishes nothing and leaves the previous file as it was.
	if (log.LoadStatus() != B_OK && log.LoadStatus() != B_ENTRY_NOT_FOUND)
		return fail(LoadProblemText(log, path.c_str()));
	const std::string text = MetricsText(MetricsOf(log, time(nullptr)));

	if (directory.empty())
		return print(text) ? 0 : fail(std::string("cannot write: ") + strerror(errno));
	bool written = false;
	if (std::string reason = PublishTextfile(directory, text, &written); !reason.empty())
		return fail(reason);
	return 0;
}
