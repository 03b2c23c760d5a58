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

// Called with fLock held.
void FactsSource::ReadNow() const
{
	if (fTable.load(std::memory_order_relaxed) != nullptr)
		return;
	auto table = std::make_shared<BootFactsTable>();
	node_ref node;
	off_t end = 0;
	if (!fPath.empty()) {
		off_t size = 0;
		const bool goOn = fEarlier.table != nullptr && get_node_at(fPath.c_str(), &node, &size) == B_OK
			&& node == fEarlier.node && size >= fEarlier.end;
		if (goOn && size == fEarlier.end) {
			fRead = fEarlier;
			fTable.store(fRead.table.get(), std::memory_order_release);
			return;
		}
		if (goOn) {
			*table = *fEarlier.table;
			end = table->LoadFrom(fPath, fEarlier.end, &node);
		}
		// Replaced between the look and the read: read whole.
		if (!goOn || !(node == fEarlier.node)) {
			*table = BootFactsTable();
			end = table->LoadFrom(fPath, 0, &node);
		}
	}
	fRead = {table, node, end};
	fTable.store(table.get(), std::memory_order_release);
}
