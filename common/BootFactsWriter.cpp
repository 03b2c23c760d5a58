/*
 * Appends whole lines to a file at a remembered size and keeps that file ending on a newline.
 * Ready compares the open file with what lies at the path and runs Open when they differ. Open
 * takes the file, cuts an unfinished last line and sets fSize, the offset Append writes at, so a
 * Ready that succeeded must come before Append. Failures go through Failed, which leaves the file
 * closed so that the next Ready starts over.
 */
#include "BootFactsWriter.h"

#include <cstdio>
#include <cstring>

#include "BootFacts.h"
#include "LogLock.h"

namespace {

// Indexed by Step, so the order must stay that of the enum.
const char* const kStepTexts[]
	= {"open it for writing", "cut its torn end", "append to it", "force it to the disk"};

// Where the sidecar's last whole line ends: the size it is cut to before
// anything is appended.
status_t end_of_last_line(BFile& file, off_t size, off_t* end)
{
	char chunk[4096];
	off_t to = size;
	while (to > 0) {
		// Read backwards from the end: 5000 bytes are read as 904 to 5000, then 0 to 904.
		const off_t from = to > static_cast<off_t>(sizeof chunk) ? to - sizeof chunk : 0;
		const ssize_t got = file.ReadAt(from, chunk, static_cast<size_t>(to - from));
		if (got != to - from)
			return got < 0 ? static_cast<status_t>(got) : B_IO_ERROR;
		for (ssize_t i = got - 1; i >= 0; i--) {
			if (chunk[i] == '\n') {
				*end = from + i + 1;
				return B_OK;
			}
		}
		to = from;
	}
	*end = 0;
	// No newline anywhere: the whole content counts as one torn line, and an empty file ends at 0
	// too.
	return B_OK;
}

} // namespace

BootFactsWriter::BootFactsWriter(std::string path) : fPath(std::move(path))
{
}

status_t BootFactsWriter::Failed(Step step, status_t status)
{
	if (fReported[step] != status && status == B_FILE_TOO_LARGE) {
		std::fprintf(stderr,
			"%s: cannot %s: it would pass %d MiB, the most its readers load; "
			"the facts of later boots are not kept until its older lines are moved to an archive\n",
			fPath.c_str(), kStepTexts[step], static_cast<int>(BootFactsTable::kMaxSize >> 20));
		fReported[step] = status;
	} else if (fReported[step] != status) {
		std::fprintf(stderr, "%s: cannot %s: %s\n", fPath.c_str(), kStepTexts[step],
			status_text(status));
		fReported[step] = status;
	}
	if (step != OPEN)
		fFile.Unset();
	return status;
}

status_t BootFactsWriter::Open()
{
	std::string refusal;
	status_t status = open_log_as_writer(fPath.c_str(), &fFile, B_CREATE_FILE, &refusal);
	// Noting the status here keeps Failed below from printing a second message for the same
	// refusal.
	if (!refusal.empty() && fReported[OPEN] != status) {
		std::fprintf(stderr, "%s\n", refusal.c_str());
		fReported[OPEN] = status;
	}
	if (status == B_OK)
		status = fFile.GetNodeRef(&fNode);
	if (status != B_OK) {
		fFile.Unset();
		return Failed(OPEN, status);
	}
	Succeeded(OPEN);
	off_t size = 0;
	off_t end = 0;
	status = fFile.GetSize(&size);
	if (status == B_OK)
		status = end_of_last_line(fFile, size, &end);
	if (status == B_OK && end != size) {
		status = fFile.SetSize(end);
		if (status == B_OK)
			status = fFile.Sync();
	}
	if (status != B_OK)
		return Failed(CUT, status);
	Succeeded(CUT);
	fSize = end;
	return B_OK;
}

status_t BootFactsWriter::Ready(bool* fresh)
{
	*fresh = false;
	node_ref now;
	off_t size = 0;
	// The size is compared too: after a change in length by other hands, fSize would no longer be
	// the file's end.
	if (fFile.InitCheck() == B_OK && get_node_at(fPath.c_str(), &now, &size) == B_OK && now == fNode
		&& size == fSize)
		return B_OK;
	fFile.Unset();
	*fresh = true;
	return Open();
}

status_t BootFactsWriter::Append(const std::string& lines)
{
	if (fFile.InitCheck() != B_OK)
		return B_NO_INIT;
	if (fSize + static_cast<off_t>(lines.size()) > BootFactsTable::kMaxSize)
		return Failed(WRITE, B_FILE_TOO_LARGE);
	const ssize_t put = fFile.WriteAt(fSize, lines.data(), lines.size());
	if (put != static_cast<ssize_t>(lines.size())) {
		// What a short write left is cut off now, or at the next open.
		if (put > 0 && fFile.SetSize(fSize) == B_OK)
			fFile.Sync();
		return Failed(WRITE, put < 0 ? static_cast<status_t>(put) : B_DEVICE_FULL);
	}
	Succeeded(WRITE);
	const status_t status = fFile.Sync();
	if (status != B_OK) {
		// Not known to be on the disk: cut, so that it is written again
		// whole.
		fFile.SetSize(fSize);
		return Failed(SYNC, status);
	}
	Succeeded(SYNC);
	// Moved only after the sync, so bytes of a failed append lie past fSize.
	fSize += static_cast<off_t>(lines.size());
	return B_OK;
}
