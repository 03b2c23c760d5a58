// What the log's 8-byte records cannot hold, per boot: its kernel boot id,
// its kernel release and its sleeps. They lie in the sidecar "Uptraq.facts"
// beside the log, keyed by the time of the boot's start record.
//
// File format: JSON lines, one object per line, each ending in a newline;
// lines that do not parse, lack a field or hold a wrong type are skipped,
// and so is a last line without its newline (a torn append). Fields not
// listed here are ignored.
//   {"boot":T,"boot_id":"...","kernel":"..."}  the boot whose start record
//                                              is stamped T (seconds since
//                                              1970); a later line for T
//                                              takes its place
//   {"boot":T,"asleep":A,"awake":W}            one sleep of that boot, from
//                                              A to W, A < W
// A line longer than BootFactsTable::kMaxLine is damaged. The recording
// daemon appends (BootFactsWriter.h) under the log's lock; every reader
// takes a missing, unreadable, oversized or damaged sidecar for "no facts".
#pragma once

#include <SupportDefs.h>
#include <string>
#include <unordered_map>
#include <vector>

struct SleepSpan {
	int64 asleep = 0; // fell asleep, seconds since 1970
	int64 awake = 0;  // woke up
	bool operator==(const SleepSpan&) const = default;
};

struct BootFacts {
	std::string bootId; // empty when not known
	std::string kernel; // empty when not known
	// In time order, none overlapping another.
	std::vector<SleepSpan> sleeps;

	// The seconds asleep in all, and those that lie between from and to
	// (a run's asleep seconds: its start to its end).
	int64 AsleepSeconds() const;
	int64 AsleepWithin(int64 from, int64 to) const;
	// Sorts the sleeps, keeps identical ones (written again after a
	// reopen) once and joins overlapping ones (only in a damaged file).
	void Tidy();
};

struct BootFactsLine;
// Reads one line of the sidecar (without its newline) into *line; false
// when every reader skips it: damaged, too long, without a boot, or a
// sleep that ends before it begins or begins before its boot.
bool read_facts_line(const char* text, size_t size, BootFactsLine* line);
// Adds what a line read_facts_line took tells to the facts of its boot: a
// sleep joins its sleeps (Tidy them when all are in), a boot line takes
// the place of its boot id and kernel.
void add_facts_line(const BootFactsLine& line, BootFacts* facts);

class BootFactsTable {
public:
	BootFactsTable() = default;
	// A copy finds its boots in its own map: the boot last added to is not
	// taken along.
	BootFactsTable(const BootFactsTable& other);
	BootFactsTable& operator=(const BootFactsTable& other);

	// The largest sidecar read, as the largest log: a larger file is
	// damaged, and gives no facts.
	static constexpr off_t kMaxSize = off_t{64} << 20;

	// The longest line read; a longer one is skipped, and never held in
	// memory. The writer's lines are a few hundred bytes at most.
	static constexpr size_t kMaxLine = 4096;

	// Reads the sidecar at path in place of what was loaded before. Never
	// fails: what cannot be read gives no facts. The file is read in fixed
	// pieces and never held whole: the memory taken is that of the facts
	// kept, whatever the file holds.
	void Load(const std::string& path);
	// Adds the whole lines that lie from byte offset on (a line boundary,
	// as an earlier call answered) to what is loaded, and answers the
	// offset just after the last whole line read: the next call's offset,
	// for lines appended since. Answers offset itself when there is
	// nothing new, or the file is missing, not a regular file, over
	// kMaxSize or shorter than offset; a caller that sees the file shrink
	// or replaced (another inode) loads it again with Load.
	// until (when not negative): only the lines that begin before it.
	off_t LoadFrom(const std::string& path, off_t offset, off_t until = -1);
	// Takes over the facts of later, read from the part of the same file
	// after what this table read: later's sleeps join a boot's, and its
	// boot line (its boot id or kernel, when it has either) takes the
	// place of this one's.
	void Absorb(BootFactsTable&& later);
	// From now on keep the facts only of the boots whose start records are
	// stamped with one of starts (the log's, read just before): a sidecar
	// full of boots the log does not hold then costs nothing. Facts of up to
	// kMaxAhead boots later than the last of starts are kept too: the
	// daemon appends a boot's facts just after its start record, which a
	// log read a moment earlier did not hold yet. A caller that reads
	// appended lines with LoadFrom sets it again after each read of the
	// log. KeepAll undoes it.
	static constexpr size_t kMaxAhead = 16;
	void KeepOnly(std::vector<int64> starts);
	void KeepAll();
	// The facts of the boot whose start record is stamped start; null when
	// there are none.
	const BootFacts* Find(int64 start) const;
	size_t Count() const { return fBoots.size(); }

	// Takes one line (without its newline) as Load does; false when it was
	// skipped.
	bool AddLine(const std::string& line);
	bool AddLine(const char* text, size_t size);

private:
	bool Wanted(int64 start);
	// Counts the boots kept that are later than the log's last start.
	void CountAhead();
	BootFacts& At(int64 start);

	std::unordered_map<int64, BootFacts> fBoots;
	bool fFiltered = false;
	std::vector<int64> fWanted; // sorted
	size_t fWantedNext = 0;     // where in fWanted the next boot is looked for first
	size_t fAhead = 0;          // boots kept that are later than fWanted's
	// The boot last added to, found again without a lookup (the map's
	// elements stay where they are).
	BootFacts* fLast = nullptr;
	int64 fLastStart = 0;
};

// The sidecar's path for the log at logPath: "Uptraq.facts" in its folder.
std::string boot_facts_path(const std::string& logPath);

// The lines the writer appends, each with its newline.
std::string boot_facts_line(int64 start, const std::string& bootId, const std::string& kernel);
std::string sleep_facts_line(int64 start, const SleepSpan& sleep);
