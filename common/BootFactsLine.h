// One line of the sidecar of boot facts, read without building a document:
// a flat JSON object whose known fields are integers and short texts.
// Values of fields it does not know are checked for form and skipped.
#pragma once

#include <SupportDefs.h>
#include <string>

struct BootFactsLine {
	bool hasBoot = false, hasAsleep = false, hasAwake = false;
	int64 boot = 0, asleep = 0, awake = 0;
	// An integer field of the wrong type counts as missing.
	std::string bootId, kernel;
	// A text field was of the wrong type or longer than kMaxText.
	bool badText = false;

	// Longer texts are no boot id or kernel release.
	static constexpr size_t kMaxText = 256;
	// Nesting deeper than this in a field it does not know makes the line
	// damaged: no writer nests at all.
	static constexpr int kMaxDepth = 64;

	// Reads the line [text, text + size), without its newline; false when it
	// is not one JSON object.
	bool Parse(const char* text, size_t size);
	// The boot of a line that begins as the writer's do, read from that
	// first field alone; false for a line that begins otherwise. Says
	// nothing of whether the rest of the line is whole.
	static bool LeadingBoot(const char* text, size_t size, int64* boot);

private:
	// The line in the exact form the writer gives it (BootFactsWriter.h);
	// false, with fields half set, for any other form.
	bool ParseWritten(const char* text, size_t size);
};
