/*
 * Splits a byte range of a file into lines without loading it whole. Next looks for newlines in
 * the current piece and calls Fill for another once it is used up; a line cut by a piece's end is
 * carried over in fPending.
 */
#include "FactsLineReader.h"

#include <algorithm>
#include <cstring>

#include "BootFacts.h"

namespace {

// The piece read at once: the reader's memory is this and one line.
const off_t kChunkSize = 64 << 10;

} // namespace

FactsLineReader::FactsLineReader(BFile& file, off_t offset, off_t size, off_t until)
	: fFile(file),
	  fSize(size),
	  fUntil(until),
	  fNextRead(offset),
	  fLineEnd(offset)
{
	// A short range takes no more than its own size.
	if (offset >= 0 && offset < size) {
		fChunkSize = static_cast<size_t>(std::min(size - offset, kChunkSize));
		fChunk = std::make_unique_for_overwrite<char[]>(fChunkSize);
	} else {
		fDone = true;
	}
}

bool FactsLineReader::Fill()
{
	if (fNextRead >= fSize)
		return false;
	const size_t want = static_cast<size_t>(std::min<off_t>(fSize - fNextRead, fChunkSize));
	// A short read is fine, since fEnd and fNextRead follow got and not want; an error ends the
	// lines as the range's end does.
	const ssize_t got = fFile.ReadAt(fNextRead, fChunk.get(), want);
	if (got <= 0)
		return false;
	fChunkAt = fNextRead;
	fFrom = fChunk.get();
	fEnd = fChunk.get() + got;
	fNextRead += got;
	return true;
}

bool FactsLineReader::Next(std::string_view* line, off_t* start)
{
	// The last line handed out was a view of fPending, so it is cleared only now.
	if (fPendingTaken) {
		fPending.clear();
		fPendingTaken = false;
	}
	while (!fDone) {
		if (fFrom == fEnd && !Fill()) {
			fDone = true;
			break;
		}
		const char* newline = static_cast<const char*>(std::memchr(fFrom, '\n', fEnd - fFrom));
		const size_t length = static_cast<size_t>((newline != nullptr ? newline : fEnd) - fFrom);
		// Checked before the append, so fPending never exceeds kMaxLine; the flag then holds
		// across pieces until the line's newline.
		if (!fOverlong && fPending.size() + length > BootFactsTable::kMaxLine) {
			fOverlong = true;
			fPending.clear();
			fPending.shrink_to_fit();
		}
		if (newline == nullptr) {
			if (!fOverlong) {
				if (fPending.empty())
					fPendingStart = fChunkAt + (fFrom - fChunk.get());
				fPending.append(fFrom, length);
			}
			fFrom = fEnd;
			continue;
		}
		bool found = false;
		if (!fOverlong) {
			if (fPending.empty()) {
				if (length > 0) {
					*line = std::string_view(fFrom, length);
					*start = fChunkAt + (fFrom - fChunk.get());
					found = true;
				}
			} else {
				fPending.append(fFrom, length);
				*line = fPending;
				*start = fPendingStart;
				fPendingTaken = true;
				found = true;
			}
		}
		fOverlong = false;
		fFrom = newline + 1;
		// Runs of empty lines, as a file of newlines is, at memory speed.
		while (fFrom < fEnd && *fFrom == '\n')
			fFrom++;
		fLineEnd = fChunkAt + (fFrom - fChunk.get());
		// Tested only after a newline, so a line that begins before fUntil is returned in full
		// even when it ends beyond it.
		if (fUntil >= 0 && fLineEnd >= fUntil)
			fDone = true;
		if (found)
			return true;
	}
	return false;
}
