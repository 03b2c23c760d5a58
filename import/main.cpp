/*
 * Answers bad options, help and version by itself; otherwise RunImport does the work and its
 * result becomes the exit status.
 */
#include <cstdio>

#include "Import.h"
#include "ImportOptions.h"

int main(int argc, char** argv)
{
	const ParsedImportOptions parsed = ParseImportOptions(argc, argv);
	if (!parsed.Ok()) {
		fprintf(stderr, "uptraq-import: %s\n%s", parsed.error.c_str(), ImportUsage());
		return kImportUsage;
	}
	if (parsed.options.help) {
		fputs(ImportUsage(), stdout);
		return kImportDone;
	}
	if (parsed.options.version) {
		printf("uptraq-import %s\n", UPTRAQ_VERSION);
		return kImportDone;
	}
	return RunImport(parsed.options);
}
