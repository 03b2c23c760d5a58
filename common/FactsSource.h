// A log's boot facts (BootFacts.h), read from its sidecar the first time
// they are asked for rather than with the log: most outputs never ask, and
// a program that shows them first can go on meanwhile. The first caller
// reads, on whichever thread; one asking meanwhile waits for that read.
// Read on from an earlier read of the same sidecar (the same file, no
// shorter), only what was appended since is read; the earlier table is
// shared when nothing was.
#pragma once

#include <Node.h>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "BootFacts.h"

struct FactsRead {
	std::shared_ptr<const BootFactsTable> table;  // null before a read
	node_ref node;  // the sidecar read
	off_t end = 0;  // where its last whole line ends
};

class FactsSource {
public:
	// The facts of the sidecar at path (none when empty), read on from
	// earlier when that was a read of the same file.
	void SetPath(std::string path, FactsRead earlier = {});
	// The facts, read now when they were not yet.
	const BootFactsTable& Table() const;
	// What the read found, to go on from at the next; nothing (a null
	// table) while the facts were not read yet.
	FactsRead ReadSoFar() const;

private:
	void ReadNow() const;

	std::string fPath;
	FactsRead fEarlier;
	mutable std::mutex fLock;
	mutable std::atomic<const BootFactsTable*> fTable{nullptr};
	mutable FactsRead fRead;
};
