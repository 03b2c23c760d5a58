#include "FactsSource.h"

void FactsSource::SetPath(std::string path, FactsRead earlier)
{
	std::lock_guard<std::mutex> hold(fLock);
	fPath = std::move(path);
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
	auto table = std::make_shared<BootFactsTable>();
	node_ref node;
	off_t end = 0;
	off_t size = 0;
	if (!fPath.empty() && get_node_at(fPath.c_str(), &node, &size) == B_OK
		&& size <= BootFactsTable::kMaxSize) {
		const bool goOn = fEarlier.table != nullptr && node == fEarlier.node && size >= fEarlier.end;
		if (goOn && size == fEarlier.end) {
			fRead = fEarlier;
			fTable.store(fRead.table.get(), std::memory_order_release);
			return;
		}
		if (goOn) {
			*table = *fEarlier.table;
			end = table->LoadFrom(fPath, fEarlier.end);
		}
		node_ref after;
		off_t sizeAfter = 0;
		if (!goOn || get_node_at(fPath.c_str(), &after, &sizeAfter) != B_OK || !(after == node)) {
			*table = BootFactsTable();
			end = table->LoadFrom(fPath, 0);
			get_node_at(fPath.c_str(), &node, &sizeAfter);
		}
	}
	fRead = {table, node, end};
	fTable.store(table.get(), std::memory_order_release);
}
