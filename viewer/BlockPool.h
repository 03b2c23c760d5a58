// Storage for many objects of one size, handed out from blocks and taken
// back into a free list: a log's million lines cost a few hundred
// allocations instead of a million. One thread; the blocks stay until exit,
// for the next objects. Slots are aligned as Align says: an object's own
// alignment wastes nothing between them.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

template<size_t Size, size_t Align = alignof(std::max_align_t)>
class BlockPool {
public:
	void* Take()
	{
		if (fFree != nullptr) {
			Slot* slot = fFree;
			fFree = slot->next;
			return slot;
		}
		if (fBlocks.empty() || fUsed == kBlockSlots) {
			fBlocks.emplace_back(new Slot[kBlockSlots]);
			fUsed = 0;
		}
		return &fBlocks.back()[fUsed++];
	}

	// The bytes an object takes in a block.
	static constexpr size_t SlotSize() { return sizeof(Slot); }

	void Give(void* storage)
	{
		Slot* slot = static_cast<Slot*>(storage);
		slot->next = fFree;
		fFree = slot;
	}

private:
	union Slot {
		Slot* next;
		alignas(Align) unsigned char bytes[Size];
	};
	static constexpr size_t kBlockSlots = 4096;

	std::vector<std::unique_ptr<Slot[]>> fBlocks;
	size_t fUsed = 0;
	Slot* fFree = nullptr;
};
