#include <csignal>
#include <cstdio>

#include "Import.h"
#include "ImportOptions.h"
#include "ProgramOutput.h"
#include "TemporaryFiles.h"

int main(int argc, char** argv)
{
	// A signal ends the run with no temporary left and the log and its
	// facts either as they were or both imported (LogRewrite.h); a closed
	// pipe makes the write fail, and that is said.
	std::signal(SIGPIPE, SIG_IGN);
	temporary_files::EndOnTerminationSignals();
	const ParsedImportOptions parsed = ParseImportOptions(argc, argv);
	if (!parsed.Ok()) {
		fprintf(stderr, "uptraq-import: %s\n%s", parsed.error.c_str(), ImportUsage());
		return kImportUsage;
	}
	if (parsed.options.help) {
		fputs(ImportUsage(), stdout);
		return OutputWritten("uptraq-import") ? kImportDone : kImportFailed;
	}
	if (parsed.options.version) {
		printf("uptraq-import %s\n", UPTRAQ_VERSION);
		return OutputWritten("uptraq-import") ? kImportDone : kImportFailed;
	}
	const int status = RunImport(parsed.options);
	// The dry run's lines are all it does.
	return OutputWritten("uptraq-import") || status != kImportDone ? status : kImportFailed;
}
