#include "FactsSource.h"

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
			fTable.store(fRead.table.get(), std::memory_order_release);
			return;
		}
		std::vector<int64> starts;
		starts.reserve(static_cast<size_t>(fCount + 1) / 2);
		for (int32 i = 0; i < fCount; i += 2)
			starts.push_back(fRecords[i].time);
		if (goOn) {
			*table = *fEarlier.table;
			read.end = table->LoadFrom(fPath, fEarlier.end);
		}
		node_ref after;
		if (!goOn || get_node_at(fPath.c_str(), &after, &size) != B_OK || !(after == read.node)) {
			*table = BootFactsTable();
			table->KeepOnly(std::move(starts));
			read.end = table->LoadFrom(fPath, 0);
			get_node_at(fPath.c_str(), &read.node, &size);
		}
	}
	read.table = table;
	fRead = read;
	fTable.store(table.get(), std::memory_order_release);
}
