/*
 * Turns the command line into ImportOptions with getopt_long, and holds the help text. Nothing is
 * printed here: a problem is returned as text in ParsedImportOptions, and the caller must ask Ok()
 * before using the options. An unknown option or a missing value ends the parsing at once, while
 * an empty value is noted and parsing goes on; contradictions are looked for only after the last
 * option.
 */
#include "ImportOptions.h"

#include <getopt.h>

// The exit statuses at the end repeat ImportExit and must change with it.
const char* ImportUsage()
{
	return "Usage: uptraq-import [--dry-run] [--journal-directory=DIR | --no-journal]\n"
		   "                     [--wtmp=FILE]... [--no-wtmp]\n"
		   "       uptraq-import --help | --version\n"
		   "Puts the boots that the journal and wtmp know, older than the log's first\n"
		   "record, before it.\n"
		   "  -n, --dry-run              list the runs that would be added; write nothing\n"
		   "      --journal-directory=DIR  read the journal files in DIR\n"
		   "      --no-journal           do not read the journal\n"
		   "      --wtmp=FILE            read this wtmp file (again for more files)\n"
		   "      --no-wtmp              do not read wtmp\n"
		   "  -h, --help                 show this help\n"
		   "  -V, --version              show the version\n"
		   "Exit status: 0 boots added, 1 failure, 2 usage, 3 nothing to import,\n"
		   "4 the recording service holds the log (stop it first).\n";
}

ParsedImportOptions ParseImportOptions(int argc, char* const* argv)
{
	// Starting above the range of a char keeps these codes apart from the option letters and from
	// getopt's own ':' and '?'.
	enum { kJournalDirectory = 256, kNoJournal, kWtmp, kNoWtmp };
	static const option kOptions[] = {
		{"dry-run", no_argument, nullptr, 'n'},
		{"journal-directory", required_argument, nullptr, kJournalDirectory},
		{"no-journal", no_argument, nullptr, kNoJournal},
		{"wtmp", required_argument, nullptr, kWtmp},
		{"no-wtmp", no_argument, nullptr, kNoWtmp},
		{"help", no_argument, nullptr, 'h'},
		{"version", no_argument, nullptr, 'V'},
		{nullptr, 0, nullptr, 0},
	};

	ParsedImportOptions parsed;
	ImportOptions& options = parsed.options;
	// Keeps getopt from printing its own messages; they are worded below instead.
	opterr = 0;
	optind = 0; // also resets getopt's state between calls
	int code;
	// The '+' stops at the first argument that is no option, and the ':' makes a missing value
	// come back as ':' instead of '?'.
	while ((code = getopt_long(argc, argv, "+:nhV", kOptions, nullptr)) != -1) {
		switch (code) {
			case 'n':
				options.dryRun = true;
				break;
			case kJournalDirectory:
				// An empty directory stands for the system journal in ImportOptions, so
				// "--journal-directory=" would otherwise quietly read that one.
				if (optarg[0] == '\0')
					parsed.error = "--journal-directory needs a directory";
				options.journalDirectory = optarg;
				break;
			case kNoJournal:
				options.useJournal = false;
				break;
			case kWtmp:
				if (optarg[0] == '\0')
					parsed.error = "--wtmp needs a file";
				options.wtmpFiles.push_back(optarg);
				break;
			case kNoWtmp:
				options.useWtmp = false;
				break;
			case 'h':
				options.help = true;
				break;
			case 'V':
				options.version = true;
				break;
			case ':':
				parsed.error = std::string(argv[optind - 1]) + " needs a value";
				return parsed;
			default:
				// optopt holds the letter of an unknown short option and is 0 for an unknown long
				// one, which is then named by its whole argument.
				parsed.error = optopt != 0
					? std::string("unknown option '-") + char(optopt) + "'"
					: std::string("unknown option '") + argv[optind - 1] + "'";
				return parsed;
		}
	}
	// Parsing stopped at optind, so in "-n file --no-wtmp" the error names "file" and the last
	// option is not looked at.
	if (optind < argc)
		parsed.error = std::string("unexpected argument '") + argv[optind] + "'";
	else if (!options.useJournal && !options.journalDirectory.empty())
		parsed.error = "--no-journal and --journal-directory contradict each other";
	else if (!options.useWtmp && !options.wtmpFiles.empty())
		parsed.error = "--no-wtmp and --wtmp contradict each other";
	return parsed;
}
