#include <cstdio>

#include "Import.h"
#include "ImportOptions.h"
#include "ProgramOutput.h"

int main(int argc, char** argv)
{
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
