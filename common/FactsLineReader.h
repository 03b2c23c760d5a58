// The whole lines of the sidecar of boot facts (BootFacts.h) from a line
// boundary on, read in fixed pieces: the memory taken is a piece and one
// line, whatever the file holds. Empty lines, lines longer than
// BootFactsTable::kMaxLine and a last line without its newline (a torn
// append, or one still being written) are passed over.
#pragma once

#include <File.h>
#include <memory>
#include <string>
#include <string_view>

class FactsLineReader {
public:
	// The lines of file that lie between offset and size; with until (when
	// not negative) only those that begin before it.
	FactsLineReader(BFile& file, off_t offset, off_t size, off_t until = -1);

	// The next line, without its newline, and the offset it begins at;
	// false after the last. The text stays valid up to the next call.
	bool Next(std::string_view* line, off_t* start);
	// The offset just after the last whole line read (offset itself before
	// any): where a read of what is appended later goes on.
	off_t End() const { return fLineEnd; }

private:
	bool Fill();

	BFile& fFile;
	const off_t fSize;
	const off_t fUntil;
	off_t fNextRead;
	std::unique_ptr<char[]> fChunk;
	size_t fChunkSize = 0;
	off_t fChunkAt = 0;
	const char* fFrom = nullptr;
	const char* fEnd = nullptr;
	// A line split between two pieces, gathered up to kMaxLine; a longer
	// one is skipped without being held.
	std::string fPending;
	off_t fPendingStart = 0;
	bool fPendingTaken = false;
	bool fOverlong = false;
	bool fDone = false;
	off_t fLineEnd;
};
