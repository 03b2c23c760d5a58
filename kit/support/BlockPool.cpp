#include "BlockPool.h"

#include <algorithm>
#include <cstring>

namespace {

// About 64 KB a block, and one slot at least.
constexpr size_t kBlockBytes = 64 * 1024;

} // namespace

BlockPool::BlockPool(size_t size, size_t alignment)
	: fSlotSize((std::max(size, sizeof(void*)) + alignment - 1) / alignment * alignment),
	  fBlockSlots(std::max<size_t>(1, kBlockBytes / fSlotSize))
{
}

void* BlockPool::Take()
{
	if (fFree != nullptr) {
		void* slot = fFree;
		std::memcpy(&fFree, slot, sizeof fFree);
		return slot;
	}
	if (fBlocks.empty() || fUsed == fBlockSlots) {
		const size_t units
			= (fBlockSlots * fSlotSize + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t);
		fBlocks.emplace_back(new std::max_align_t[units]);
		fUsed = 0;
	}
	return reinterpret_cast<char*>(fBlocks.back().get()) + fSlotSize * fUsed++;
}

void BlockPool::Give(void* storage)
{
	// The slot's first bytes hold the next free one.
	std::memcpy(storage, &fFree, sizeof fFree);
	fFree = storage;
}
