#include "BootRecorder.h"

#include <File.h>
#include <OS.h>

#include "BootFacts.h"
#include "LogRecord.h"
#include "myLogfile.h"

namespace {

// What one of the kit's kernel calls fills in; empty when it cannot.
std::string kernel_text(status_t (*get)(char*, size_t))
{
	char text[256];
	return get(text, sizeof text) == B_OK ? std::string(text) : std::string();
}

} // namespace

BootRecorder::BootRecorder(const char* logPath)
	: fLogPath(logPath),
	  fWriter(boot_facts_path(logPath)),
	  fWatch(system_time(), monotonic_time()),
	  fBootId(kernel_text(get_boot_id)),
	  fKernel(kernel_text(get_kernel_release))
{
}

// This boot's start record ends the log once the start procedure or a
// re-stamp succeeded, within a second of the boot time the clocks give now.
// Any other last record (a failed start leaves the last boot's start
// there) is no key: the next beat reads again.
bool BootRecorder::ReadStart()
{
	fStart = -1;
	BFile log;
	off_t size = 0;
	LogRecord last{};
	if (log.SetToRegularFile(fLogPath.c_str(), B_READ_ONLY) != B_OK || log.GetSize(&size) != B_OK
		|| size < kRecordSize
		|| log.ReadAt(size / kRecordSize * kRecordSize - kRecordSize, &last, kRecordSize)
			!= kRecordSize
		|| last.kind != LOG_START)
		return false;
	const int64 off = record_time(last) - myLogfile::BootTime(real_time_clock(), system_time());
	if (off < -1 || off > 1)
		return false;
	fStart = record_time(last);
	return true;
}

void BootRecorder::StartWritten()
{
	ReadStart();
	Flush();
}

bool BootRecorder::Beat()
{
	BootSleep sleep;
	const bool slept = fWatch.Look(system_time(), monotonic_time(), &sleep);
	if (slept)
		fSleeps.push_back(sleep);
	if (fStart < 0)
		ReadStart();
	Flush();
	return slept;
}

void BootRecorder::Flush()
{
	if (fStart < 0 || (fWrittenStart == fStart && fWrittenSleeps == fSleeps.size()))
		return;
	bool fresh = false;
	if (fWriter.Ready(&fresh) != B_OK)
		return;
	if (fresh || fWrittenStart != fStart) {
		fWrittenStart = -1;
		fWrittenSleeps = 0;
	}
	std::string lines;
	if (fWrittenStart != fStart)
		lines = boot_facts_line(fStart, fBootId, fKernel);
	for (size_t i = fWrittenSleeps; i < fSleeps.size(); i++)
		lines += sleep_facts_line(fStart, {fStart + fSleeps[i].asleep, fStart + fSleeps[i].awake});
	// A sidecar at its cap takes nothing more: the beats leave it alone
	// until there is something new to add, as with a deleted sidecar.
	const status_t status = fWriter.Append(lines);
	if (status == B_OK || status == B_FILE_TOO_LARGE) {
		fWrittenStart = fStart;
		fWrittenSleeps = fSleeps.size();
	}
}
