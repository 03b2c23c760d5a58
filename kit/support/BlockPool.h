// Not in the application API: storage for many objects of one size, handed
// out from blocks and taken back into a free list, so that a million of them
// cost a few hundred allocations instead of a million. Not locked: one
// thread at a time. The blocks stay until the pool goes, for the next
// objects.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

class BlockPool {
public:
	// Slots of size bytes, aligned to alignment (a power of two, at most
	// max_align_t's): padded to it, so an object's own alignment wastes
	// nothing between them.
	explicit BlockPool(size_t size, size_t alignment = alignof(std::max_align_t));

	void* Take();
	void Give(void* storage);

	// The bytes an object takes in a block.
	size_t SlotSize() const { return fSlotSize; }

private:
	size_t fSlotSize;
	size_t fBlockSlots;
	std::vector<std::unique_ptr<std::max_align_t[]>> fBlocks;
	size_t fUsed = 0;
	void* fFree = nullptr;
};
