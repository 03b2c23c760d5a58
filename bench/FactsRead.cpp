// Loads each sidecar named on the command line with the boot-facts reader
// and prints how many boots it kept: the reader alone, for
// facts_vs_cat.py to time against cat of the same file.
#include <cstdio>

#include "BootFacts.h"

int main(int argc, char** argv)
{
	for (int i = 1; i < argc; i++) {
		BootFactsTable table;
		table.Load(argv[i]);
		std::printf("%s: %zu boots\n", argv[i], table.Count());
	}
	return 0;
}
