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
// The recording daemon appends (BootFactsWriter.h) under the log's lock;
// every reader takes a missing, unreadable, oversized or damaged sidecar
// for "no facts".
#pragma once

#include <Node.h>
#include <SupportDefs.h>
#include <string>
#include <unordered_map>
#include <vector>

struct SleepSpan {
	int64 asleep = 0;  // fell asleep, seconds since 1970
	int64 awake = 0;   // woke up
	bool operator==(const SleepSpan&) const = default;
};

struct BootFacts {
	std::string bootId;  // empty when not known
	std::string kernel;  // empty when not known
	// In time order, none overlapping another.
	std::vector<SleepSpan> sleeps;

	// The seconds asleep in all, and those that lie between from and to
	// (a run's asleep seconds: its start to its end).
	int64 AsleepSeconds() const;
	int64 AsleepWithin(int64 from, int64 to) const;
};

class BootFactsTable {
public:
	// The largest sidecar read, as the largest log: a larger file is
	// damaged, and gives no facts.
	static constexpr off_t kMaxSize = off_t{64} << 20;

	// Reads the sidecar at path in place of what was loaded before. Never
	// fails: what cannot be read gives no facts.
	void Load(const std::string& path);
	// Adds the lines of the sidecar at path from byte from on (the start of
	// a line) to what is loaded; answers where its last whole line ends,
	// where a next read goes on, and sets *node to the file read. A file
	// that cannot be read, or is larger than kMaxSize, leaves no facts and
	// answers 0.
	off_t LoadFrom(const std::string& path, off_t from, node_ref* node);
	// The facts of the boot whose start record is stamped start; null when
	// there are none.
	const BootFacts* Find(int64 start) const;
	size_t Count() const { return fBoots.size(); }

	// Takes one line (without its newline) as Load does; false when it was
	// skipped.
	bool AddLine(const std::string& line);

private:
	std::unordered_map<int64, BootFacts> fBoots;
};

// The sidecar's path for the log at logPath: "Uptraq.facts" in its folder.
std::string boot_facts_path(const std::string& logPath);

// The lines the writer appends, each with its newline.
std::string boot_facts_line(int64 start, const std::string& bootId, const std::string& kernel);
std::string sleep_facts_line(int64 start, const SleepSpan& sleep);
