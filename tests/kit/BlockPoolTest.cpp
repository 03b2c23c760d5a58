// The block pool behind the views: distinct storage
// past a block's end, freed storage handed out again before any new.
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <set>
#include <vector>

#include "BlockPool.h"

TEST(BlockPool, HandsOutDistinctAlignedStorageAcrossBlocksAndReusesWhatIsGiven)
{
	BlockPool pool(40);
	EXPECT_EQ(BlockPool(40, 8).SlotSize(), 40u) << "an 8-byte alignment adds no padding";
	EXPECT_EQ(BlockPool(3, 1).SlotSize(), sizeof(void*)) << "room for the free list's link";
	std::vector<void*> taken;
	for (int i = 0; i < 10000; i++) {
		taken.push_back(pool.Take());
		// Written whole: overlapping slots would spoil a neighbour.
		std::memset(taken.back(), i & 0xff, 40);
	}
	EXPECT_EQ(std::set<void*>(taken.begin(), taken.end()).size(), taken.size());
	for (size_t i = 0; i < taken.size(); i++) {
		EXPECT_EQ(reinterpret_cast<uintptr_t>(taken[i]) % alignof(std::max_align_t), 0u);
		EXPECT_EQ(static_cast<unsigned char*>(taken[i])[39], i & 0xff) << i;
	}
	pool.Give(taken[5]);
	pool.Give(taken[7000]);
	EXPECT_EQ(pool.Take(), taken[7000]) << "the last given first";
	EXPECT_EQ(pool.Take(), taken[5]);
	void* fresh = pool.Take();
	EXPECT_EQ(std::set<void*>(taken.begin(), taken.end()).count(fresh), 0u);
}
