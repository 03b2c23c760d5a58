#include "FactsSource.h"

#include <File.h>
#include <algorithm>
#include <cstring>
#include <thread>
#include <vector>

namespace {

// A sidecar of several MiB is read in parts, each on a thread of its own,
// and the parts' tables joined: a program showing the facts waits a part's
// time, not the whole file's.
const off_t kPartSize = off_t{2} << 20;
const int kMaxParts = 4;

// Where the first line that begins at or after at begins; -1 when no line
// ends within the piece looked at.
off_t line_start_after(BFile& file, off_t at)
{
	char piece[64 << 10];
	const ssize_t got = file.ReadAt(at - 1, piece, sizeof piece);
	const void* newline = got > 0 ? std::memchr(piece, '\n', static_cast<size_t>(got)) : nullptr;
	return newline != nullptr ? at + (static_cast<const char*>(newline) - piece) : -1;
}

// Reads the sidecar at path, size bytes, whole into table, keeping the
// facts of the boots at starts; answers where its last whole line ends.
off_t read_whole(const std::string& path, off_t size, const std::vector<int64>& starts,
	BootFactsTable* table)
{
	std::vector<off_t> bounds{0};
	BFile file;
	const int parts = static_cast<int>(std::min<off_t>(kMaxParts, size / kPartSize));
	if (parts > 1 && file.SetToRegularFile(path.c_str(), B_READ_ONLY, true) == B_OK) {
		for (int k = 1; k < parts; k++) {
			const off_t bound = line_start_after(file, size / parts * k);
			if (bound > bounds.back() && bound < size)
				bounds.push_back(bound);
		}
	}
	bounds.push_back(-1);
	std::vector<BootFactsTable> later(bounds.size() - 2);
	std::vector<std::thread> readers;
	off_t end = 0;
	for (size_t k = 0; k < later.size(); k++) {
		later[k].KeepOnly(starts);
		readers.emplace_back([&, k] {
			const off_t partEnd = later[k].LoadFrom(path, bounds[k + 1], bounds[k + 2]);
			if (k + 1 == later.size())
				end = partEnd;
		});
	}
	table->KeepOnly(starts);
	const off_t firstEnd = table->LoadFrom(path, 0, bounds[1]);
	for (std::thread& reader : readers)
		reader.join();
	for (BootFactsTable& part : later)
		table->Absorb(std::move(part));
	return later.empty() ? firstEnd : std::max(end, firstEnd);
}

} // namespace

void FactsSource::SetPath(std::string path, const LogRecord* records, int32 count,
	FactsRead earlier)
{
	std::lock_guard<std::mutex> hold(fLock);
	fPath = std::move(path);
	fRecords = records;
	fCount = records != nullptr ? count : 0;
	fEarlier = std::move(earlier);
	fRead = {};
	fTable.store(nullptr, std::memory_order_release);
	fBlocksOpened = false;
	fBlocksOpen = false;
}

bool FactsSource::Blocked() const
{
	if (!fInBlocks)
		return false;
	if (!fBlocksOpened) {
		fBlocksOpened = true;
		fBlocksOpen = fBlocks.Open(fPath, fRecords, fCount);
	}
	return fBlocksOpen;
}

bool FactsSource::Any() const
{
	return Blocked() ? fBlocks.Any() : Table().Count() > 0;
}

const BootFacts* FactsSource::Find(int64 start, int32 n) const
{
	return Blocked() ? fBlocks.Of(n) : Table().Find(start);
}

int64 FactsSource::AsleepWithin(int64 start, int32 n, int64 from, int64 to) const
{
	if (Blocked())
		return fBlocks.AsleepWithin(n, from, to);
	const BootFacts* facts = Table().Find(start);
	return facts != nullptr ? facts->AsleepWithin(from, to) : 0;
}

const BootFactsTable& FactsSource::Table() const
{
	if (const BootFactsTable* table = fTable.load(std::memory_order_acquire))
		return *table;
	std::lock_guard<std::mutex> hold(fLock);
	ReadNow();
	return *fRead.table;
}

FactsRead FactsSource::ReadSoFar() const
{
	std::lock_guard<std::mutex> hold(fLock);
	return fRead;
}

// Called with fLock held. The sidecar's node is looked at before and after
// a read: one replaced meanwhile is read again whole.
void FactsSource::ReadNow() const
{
	if (fTable.load(std::memory_order_relaxed) != nullptr)
		return;
	FactsRead read;
	read.table = nullptr;
	read.records = fCount;
	if (fCount > 0) {
		read.firstStart = fRecords[0].time;
		read.lastStart = fRecords[(fCount - 1) / 2 * 2].time;
	}
	auto table = std::make_shared<BootFactsTable>();
	off_t size = 0;
	if (!fPath.empty() && get_node_at(fPath.c_str(), &read.node, &size) == B_OK
		&& size <= BootFactsTable::kMaxSize) {
		const bool goOn = fEarlier.table != nullptr && read.node == fEarlier.node
			&& size >= fEarlier.end && read.records == fEarlier.records
			&& read.firstStart == fEarlier.firstStart && read.lastStart == fEarlier.lastStart;
		if (goOn && size == fEarlier.end) {
			fRead = fEarlier;
			fTable.store(fRead.table.get(), std::memory_order_seq_cst);
			return;
		}
		std::vector<int64> starts;
		starts.reserve(static_cast<size_t>(fCount + 1) / 2);
		for (int32 i = 0; i < fCount; i += 2)
			starts.push_back(fRecords[i].time);
		if (goOn) {
			*table = *fEarlier.table;
			read.end = table->LoadFrom(fPath, fEarlier.end);
		} else {
			read.end = read_whole(fPath, size, starts, table.get());
		}
		node_ref after;
		if (get_node_at(fPath.c_str(), &after, &size) != B_OK || !(after == read.node)) {
			*table = BootFactsTable();
			table->KeepOnly(std::move(starts));
			read.end = table->LoadFrom(fPath, 0);
			get_node_at(fPath.c_str(), &read.node, &size);
		}
	}
	read.table = table;
	fRead = read;
	fTable.store(table.get(), std::memory_order_seq_cst);
}
