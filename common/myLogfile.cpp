#include "myLogfile.h"

#include "LogCheck.h"

#include "EntryKind.h"
#include "LogHistory.h"

#include <FileReplace.h>
#include <FindDirectory.h>
#include <OS.h>
#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <endian.h>
#include <string>
#include <sys/mman.h>
#include <vector>

#include "BootIdentity.h"
#include "LogLines.h"
#include "LogLock.h"
#include "LogRepair.h"
#include "ProgramOutput.h"
#include "StartDecision.h"

namespace {

const char kLeafName[] = "Uptraq.log";

const char* const kStepTexts[] = {"open it for writing", "read its last records", "cut its end",
	"write a record", "force it to the disk", "set its modification time"};

// The write side changes only the end of the log: it cuts off the last
// record, overwrites it or appends after it. The reader checks a load by
// reading the last two records it brought again.
const ssize_t kChangingEnd = 2 * kRecordSize;
const int kLoadAttempts = 3;

// Whether the file, size bytes long when read, still holds the got bytes
// that the read brought: it has the same size and their end reads again
// the same.
bool held_still(BFile& file, const uint8* bytes, ssize_t got, off_t size)
{
	off_t now = 0;
	if (file.GetSize(&now) != B_OK || now != size)
		return false;
	const ssize_t from = got > kChangingEnd ? got - kChangingEnd : 0;
	uint8 end[kChangingEnd];
	return file.Seek(from, B_SEEK_SET) == from && file.Read(end, got - from) == got - from
		&& std::memcmp(end, bytes + from, got - from) == 0;
}

// Room for a log of size bytes, for free(). A large log's room lies in huge
// pages where the system grants them for the asking, mapped in one call
// before the read: reading 16 MB then takes a few milliseconds instead of
// 4,000 page faults in the read, which were most of its time. The tail that
// fills no huge page stays in small pages, so the log takes no more memory
// than it did. Where the system refuses either, the read faults the pages in.
// Measured by bench/log_bench (BM_LoadToRam): 1.6 ms instead of 8.6 ms at
// 1,000,000 boots; a log of 100,000 boots or fewer fills no huge page.
void* room_for_records(size_t size)
{
	const size_t kHugePage = size_t{2} << 20;
	if (size < kHugePage)
		return malloc(size);
	void* room = aligned_alloc(kHugePage, (size + kHugePage - 1) / kHugePage * kHugePage);
	const size_t huge = size / kHugePage * kHugePage;
	if (room != nullptr && madvise(room, huge, MADV_HUGEPAGE) == 0)
		madvise(room, huge, MADV_POPULATE_WRITE);
	return room;
}

// Whether the size bytes of file alternate start, end from the first record
// on; a failed read answers its status.
status_t alternates(BFile& file, off_t size, bool* aligned)
{
	LogRecord piece[8192];
	const off_t records = size / kRecordSize;
	*aligned = false;
	for (off_t at = 0; at < records;) {
		const size_t count = static_cast<size_t>(std::min<off_t>(records - at, 8192));
		const ssize_t got = file.ReadAt(at * kRecordSize, piece, count * sizeof(LogRecord));
		if (got != static_cast<ssize_t>(count * sizeof(LogRecord)))
			return got < 0 ? static_cast<status_t>(got) : B_IO_ERROR;
		for (size_t i = 0; i < count; i++) {
			if (!in_place(piece[i], static_cast<uint64>(at) + i))
				return B_OK;
		}
		at += static_cast<off_t>(count);
	}
	*aligned = true;
	return B_OK;
}

bool same_record(const LogRecord& a, const LogRecord& b)
{
	return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

LogRecord make_record(int64 time, int8 kind)
{
	LogRecord record{};
	record.time = htole32(static_cast<uint32>(time));
	record.kind = kind;
	return record;
}

int64 record_time(const LogRecord& record)
{
	return le32toh(record.time);
}

myLogfile::myLogfile()
{
	find_directory(B_SYSTEM_LOG_DIRECTORY, &path, false, nullptr);
	path.Append(kLeafName, false);
}

myLogfile::myLogfile(const BPath& file) : path(file)
{
}

myLogfile::~myLogfile()
{
	file.Unset();
	free(records);
}

int64 myLogfile::BootTime(uint32 realTimeClock, bigtime_t sinceBoot)
{
	return static_cast<int64>(realTimeClock) - sinceBoot / 1000000;
}

bool myLogfile::Failed(Step step, status_t status)
{
	if (reported[step] != status) {
		std::fprintf(stderr, "%s: cannot %s: %s\n",
			path.Path() != nullptr ? path.Path() : "(no log)", kStepTexts[step],
			status_text(status));
		reported[step] = status;
	}
	return false;
}

status_t myLogfile::WriteStart()
{
	bootTime = BootTime(real_time_clock(), system_time());
	boot = std::make_unique<BootIdentity>();
	const status_t status = OpenLog();
	if (status == B_BUSY)
		return status;
	if (status != B_OK) {
		Failed(OPEN, status);
		return status;
	}
	Succeeded(OPEN);
	return Reconcile();
}

// Says text once for step until the step works again (Said with B_OK,
// which says text, when given, as the news that it works again).
void myLogfile::Said(Step step, status_t status, const std::string& text)
{
	if (status == B_OK) {
		if (reported[step] != B_OK && !text.empty())
			std::fprintf(stderr, "%s: %s\n", path.Path(), text.c_str());
		reported[step] = B_OK;
		return;
	}
	if (reported[step] == status)
		return;
	std::fprintf(stderr, "%s: %s\n", path.Path(), text.c_str());
	reported[step] = status;
}

// The log is appended to only once it was found to alternate start, end, or
// was mended: appending to a misaligned log would pair the new records
// wrongly. A failure is said once and retried at each heartbeat.
status_t myLogfile::Check()
{
	bool replaced = false;
	const status_t status = Mend(&replaced);
	if (status != B_OK)
		return status;
	if (replaced) {
		const status_t reopened = OpenLog();
		if (reopened != B_OK)
			return Failed(OPEN, reopened), reopened;
		file.GetNodeRef(&fileNode);
	}
	checked = true;
	Said(MEND, B_OK, "checked; recording into it again");
	return B_OK;
}

// The log is read whole and, when its records no longer alternate, replaced
// by the mended log (LogRepair.h), with the same owner, mode and times: the
// modification time is the last heartbeat of a boot that crashed. The
// caller then opens the new file. A failure leaves the log as it was, and
// said.
status_t myLogfile::Mend(bool* replaced)
{
	*replaced = false;
	const std::string cap = std::to_string(kMaxLoadSize >> 20) + " MiB";
	const std::string archive = "move its older part to an archive (see uptraqd(8))";
	off_t size = 0;
	time_t modified = 0;
	status_t status = file.GetSize(&size);
	if (status == B_OK)
		status = file.GetModificationTime(&modified);
	if (status != B_OK) {
		Said(MEND, status,
			std::string("cannot check that its records alternate: ") + status_text(status)
				+ "; nothing is recorded until it can be");
		return status;
	}
	if (size > kMaxLoadSize) {
		Said(MEND, B_FILE_TOO_LARGE,
			"it is larger than " + cap
				+ ", the most its readers load: nothing is recorded into it; " + archive);
		return B_FILE_TOO_LARGE;
	}
	// Read in pieces first: a log that alternates, as nearly all do, is only
	// looked at, never held whole.
	bool aligned = false;
	status = alternates(file, size, &aligned);
	if (status != B_OK) {
		Said(MEND, status,
			std::string("cannot check that its records alternate: ") + status_text(status)
				+ "; nothing is recorded until it can be");
		return status;
	}
	if (aligned)
		return B_OK;
	std::vector<uint8> bytes(static_cast<size_t>(size));
	const ssize_t got = file.ReadAt(0, bytes.data(), bytes.size());
	if (got != static_cast<ssize_t>(bytes.size())) {
		status = got < 0 ? static_cast<status_t>(got) : B_IO_ERROR;
		Said(MEND, status,
			std::string("cannot read its misaligned records to mend them: ") + status_text(status)
				+ "; nothing is recorded until it can be");
		return status;
	}
	size_t inserted = 0;
	const std::vector<uint8> mended = MendedLog(bytes.data(), bytes.size(), &inserted);
	if (inserted == 0)
		return B_OK;
	if (static_cast<off_t>(mended.size()) > kMaxLoadSize) {
		Said(MEND, B_FILE_TOO_LARGE,
			"its records no longer alternate, and mended it would be "
			"larger than "
				+ cap
				+ ", the most its readers load: it is left as it is and nothing "
				  "is recorded into it; "
				+ archive);
		return B_FILE_TOO_LARGE;
	}
	kit::WriteRules rules;
	rules.kind = kit::WriteTo::OwnEntry;
	rules.keepOwner = true;
	const timespec times[2] = {{modified, 0}, {modified, 0}};
	rules.times = times;
	std::string reason;
	status = kit::write_file(path.Path(), mended.data(), mended.size(), rules, &reason);
	if (status != B_OK) {
		Said(MEND, status,
			"cannot mend its misaligned records: " + reason
				+ "; nothing is recorded until it can be");
		return status;
	}
	std::fprintf(stderr,
		"%s: its records no longer alternated start, end; %zu marked record%s inserted, "
		"nothing removed (see uptraqd(8))\n",
		path.Path(), inserted, inserted == 1 ? "" : "s");
	*replaced = true;
	return B_OK;
}

// Opens the log as its writer, creating it when missing. A log made just now
// lasts a power loss only once its directory's entry is on the disk too.
status_t myLogfile::OpenLog()
{
	node_ref existing;
	off_t existingSize = 0;
	const bool existed = get_node_at(path.Path(), &existing, &existingSize) == B_OK;
	std::string refusal;
	const status_t status = open_log_as_writer(path.Path(), &file, B_CREATE_FILE, &refusal);
	// Said in its own words; the caller's report of the same status is then
	// already made.
	if (!refusal.empty() && reported[OPEN] != status) {
		std::fprintf(stderr, "%s\n", refusal.c_str());
		reported[OPEN] = status;
	}
	if (status == B_OK && !existed)
		kit::sync_directory(kit::directory_of(path.Path()));
	return status;
}

// Whether the log at the path is still the file the write side holds, as
// long as it was left, with this boot's start record at its end.
bool myLogfile::InPlace() const
{
	node_ref now;
	off_t size = 0;
	return started && !unsynced && file.InitCheck() == B_OK
		&& get_node_at(path.Path(), &now, &size) == B_OK && now == fileNode && size == fileSize;
}

// Makes the log end with this boot's start record: reopens the log when it
// was deleted or replaced, reads its end and carries out the start
// procedure's decision on it.
status_t myLogfile::Reconcile()
{
	node_ref now;
	off_t sizeNow = 0;
	if (file.InitCheck() != B_OK || get_node_at(path.Path(), &now, &sizeNow) != B_OK
		|| file.GetNodeRef(&fileNode) != B_OK || !(now == fileNode)) {
		const status_t status = OpenLog();
		if (status != B_OK)
			return Failed(OPEN, status), status;
		Succeeded(OPEN);
		file.GetNodeRef(&fileNode);
		checked = false;
	}
	if (!checked) {
		const status_t status = Check();
		if (status != B_OK)
			return status;
	}

	StartFacts facts;
	off_t size = 0;
	time_t modified = 0;
	status_t status = file.GetSize(&size);
	if (status == B_OK)
		status = file.GetModificationTime(&modified);
	const int64 records = size / kRecordSize;
	const off_t lastAt = records * kRecordSize - kRecordSize;
	if (status == B_OK && records >= 1
		&& file.ReadAt(lastAt, &facts.last, kRecordSize) != kRecordSize)
		status = B_IO_ERROR;
	if (status == B_OK && records >= 2
		&& file.ReadAt(lastAt - kRecordSize, &facts.previous, kRecordSize) != kRecordSize)
		status = B_IO_ERROR;
	if (status != B_OK)
		return Failed(READ, status), status;
	Succeeded(READ);
	facts.size = size;
	// Once this boot's start is written, a run that the log lost its end
	// of (cut or replaced meanwhile) ended before this boot began.
	facts.modified = started ? std::min<int64>(modified, record_time(start)) : modified;
	facts.bootTime = bootTime;
	// The start record at the end: the last record, or the one before a
	// last shutdown record.
	const LogRecord* ending = nullptr;
	if (records >= 1 && facts.last.kind == LOG_START)
		ending = &facts.last;
	else if (records >= 2 && facts.last.kind == LOG_SHUTDOWN && facts.previous.kind == LOG_START)
		ending = &facts.previous;
	if (ending != nullptr && started)
		facts.match = same_record(*ending, start) ? BootMatch::THIS_BOOT : BootMatch::OTHER_BOOT;
	else if (ending != nullptr)
		facts.match = boot->Match(record_time(*ending));
	if (facts.match == BootMatch::THIS_BOOT && !started)
		remembered = record_time(*ending); // the state file already says so
	return Carry(decide_start(facts));
}

status_t myLogfile::Carry(const StartPlan& plan)
{
	status_t status = B_OK;
	if (plan.cutTo >= 0) {
		status = file.SetSize(plan.cutTo);
		if (status != B_OK)
			return Failed(CUT, status), status;
		Succeeded(CUT);
		unsynced = true;
	}
	// The log never grows past what its readers load: what fits of the
	// plan is written (a crash record ending the last run), this boot's
	// start waits until the log's older part is archived.
	int32 count = plan.count;
	const bool capped = plan.writeAt + int64{plan.count} * kRecordSize > kMaxLoadSize;
	if (capped)
		count = static_cast<int32>(
			std::clamp<int64>((kMaxLoadSize - plan.writeAt) / kRecordSize, 0, plan.count));
	// Each record is one 8-byte write. A failed or short write leaves at
	// most a torn tail, which the next attempt cuts off.
	for (int32 i = 0; i < count; i++) {
		const ssize_t put
			= file.WriteAt(plan.writeAt + i * kRecordSize, &plan.records[i], kRecordSize);
		unsynced = true;
		if (put != kRecordSize) {
			started = false;
			status = put < 0 ? static_cast<status_t>(put) : B_DEVICE_FULL;
			return Failed(WRITE, status), status;
		}
	}
	if (count > 0)
		Succeeded(WRITE);
	// Every change is forced to the disk before the log is left alone, so
	// that a power failure right after it does not lose the record.
	if (unsynced) {
		status = file.Sync();
		if (status != B_OK)
			return Failed(SYNC, status), status;
		Succeeded(SYNC);
		unsynced = false;
	}
	if (capped) {
		started = false;
		heartbeatSafe
			= (plan.count == 2 && count == 1) || plan.outcome == StartOutcome::APPEND_START;
		Said(CAP, B_FILE_TOO_LARGE,
			"cannot record this boot's start: the log would pass "
				+ std::to_string(kMaxLoadSize >> 20)
				+ " MiB, the most its readers load; move its "
				  "older part to an archive (see uptraqd(8))");
		return B_FILE_TOO_LARGE;
	}
	Said(CAP, B_OK, "below its cap again; this boot is recorded");
	start = plan.start;
	started = true;
	fileSize = plan.endSize;
	RememberStart();
	return B_OK;
}

// Keeps this boot's start in the state file, which tells a restart within
// the boot from a new boot whatever the clock did. Without it that
// protection is gone: said once, until it works again, and retried at each
// heartbeat.
void myLogfile::RememberStart()
{
	if (!started || record_time(start) == remembered)
		return;
	const status_t status = boot->Remember(record_time(start));
	if (status == B_OK) {
		remembered = record_time(start);
		if (stateReported)
			std::fprintf(stderr, "%s: written again; restarts are told from new boots\n",
				boot->StatePath());
		stateReported = false;
		return;
	}
	if (stateReported)
		return;
	const std::string reason = status == B_NO_INIT
		? std::string(boot->StatePath()) + ": cannot read the kernel's boot id"
		: boot->FailureText();
	std::fprintf(stderr,
		"%s; until it is written, a restart of uptraqd within this boot after the "
		"clock was set may record a false crash and a second entry\n",
		reason.c_str());
	stateReported = true;
}

void myLogfile::Touch()
{
	if (boot == nullptr)
		return;
	if (!InPlace()) {
		const status_t status = Reconcile();
		// A log at its cap that ends with an end record still beats: what
		// it means then is only that the daemon runs.
		if (status != B_OK && !(status == B_FILE_TOO_LARGE && heartbeatSafe))
			return;
	}
	RememberStart();
	const status_t status = file.SetModificationTime(real_time_clock());
	if (status != B_OK)
		Failed(TOUCH, status);
	else
		Succeeded(TOUCH);
}

void myLogfile::ClockWasSet()
{
	if (boot == nullptr)
		return;
	bootTime = BootTime(real_time_clock(), system_time());
	Reconcile();
}

void myLogfile::WriteShutdown()
{
	if (boot == nullptr || Reconcile() != B_OK)
		return;
	if (fileSize + kRecordSize > kMaxLoadSize) {
		Said(CAP, B_FILE_TOO_LARGE,
			"cannot record the shutdown: the log would pass " + std::to_string(kMaxLoadSize >> 20)
				+ " MiB, the most its readers load; move its "
				  "older part to an archive (see uptraqd(8))");
		return;
	}
	const LogRecord shutdown = make_record(real_time_clock(), LOG_SHUTDOWN);
	const ssize_t put = file.WriteAt(fileSize, &shutdown, kRecordSize);
	if (put != kRecordSize) {
		Failed(WRITE, put < 0 ? static_cast<status_t>(put) : B_DEVICE_FULL);
		return;
	}
	const status_t status = file.Sync();
	if (status != B_OK)
		Failed(SYNC, status);
	fileSize += kRecordSize;
	started = false;
}

std::string myLogfile::FactsPath() const
{
	return path.Path() != nullptr ? boot_facts_path(path.Path()) : std::string();
}

void myLogfile::LoadToRam()
{
	// The log belongs to the recording service: the reader only reads it and
	// never creates it.
	BFile reader;
	anzahl = -1;
	free(records);
	records = nullptr;
	recordKinds.clear();
	notALog.clear();
	// The facts follow whatever was loaded, on every way out.
	struct FactsAfter {
		myLogfile* log;
		~FactsAfter() { log->LoadFacts(); }
	} factsAfter{this};
	// A FIFO there would hold the open until a writer came.
	loadStatus = reader.SetToRegularFile(path.Path(), B_READ_ONLY, true);
	if (loadStatus != B_OK)
		return;
	// The daemon may change the log while it is read, and a read is not
	// atomic against that: a record cut off during the read can come back as
	// zeros. So a load counts only when the file held still while it ran.
	ssize_t got = 0;
	off_t room = 0;
	for (int attempt = 1; attempt <= kLoadAttempts; attempt++) {
		off_t size = 0;
		if (reader.GetSize(&size) != B_OK) {
			loadStatus = B_IO_ERROR;
			return;
		}
		if (size > kMaxLoadSize) {
			loadStatus = B_FILE_TOO_LARGE;
			return;
		}
		if (size <= 0)
			return;
		if (size != room) {
			free(records);
			records = static_cast<LogRecord*>(room_for_records(static_cast<size_t>(size)));
			room = records != nullptr ? size : 0;
		}
		if (records == nullptr) {
			loadStatus = B_NO_MEMORY;
			return;
		}
		reader.Seek(0, B_SEEK_SET);
		got = reader.Read(records, static_cast<size_t>(size));
		if (got < 0) {
			loadStatus = B_IO_ERROR;
			return;
		}
		if (held_still(reader, reinterpret_cast<const uint8*>(records), got, size))
			break;
		if (attempt == kLoadAttempts)
			got = std::max<ssize_t>(got - kChangingEnd, 0);
	}
	// A short read counts only the whole records it brought.
	int64 count = got / kRecordSize;
	if (count > INT32_MAX)
		count = INT32_MAX;
	anzahl = static_cast<int32>(count);
	for (int32 i = 0; i < anzahl; i++)
		records[i].time = static_cast<uint32>(record_time(records[i]));
	notALog = ::NotALogReason(records, anzahl);
	if (!notALog.empty()) {
		loadStatus = B_BAD_TYPE;
		anzahl = -1;
		free(records);
		records = nullptr;
	}
	// Each entry's kind once here, not at every reading of it.
	const LogHistory history(records, anzahl, 0);
	recordKinds.resize(static_cast<size_t>(history.Entries()));
	for (int32 n = 0; n < history.Entries(); n++)
		recordKinds[static_cast<size_t>(n)] = KindByRecords(history, n);
}

void myLogfile::LoadFacts()
{
	facts.SetPath(FactsPath(), records, anzahl);
}

char* myLogfile::GetString(int32 n, char* text, uint32 size) const
{
	char line[kLogLineSize];
	const size_t length = size < 50 ? 0 : FormatLogLine(AtPresent(), n, line);
	if (length == 0)
		return nullptr;
	const size_t kept = std::min<size_t>(length, size - 1);
	std::memcpy(text, line, kept);
	text[kept] = '\0';
	return text;
}
