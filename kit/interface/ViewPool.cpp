#include "ViewPool.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <new>

#include "BlockPool.h"

namespace kit {

namespace {

// Sizes in steps of 8 bytes, which every view's alignment divides; larger
// objects than the largest step come from the global heap.
constexpr size_t kStep = 8;
constexpr size_t kLargest = 512;

// Views are made and deleted on the program's thread; the lock only keeps
// another thread that does so safe, so it is a plain spin.
class SpinLock {
public:
	void lock()
	{
		while (fHeld.test_and_set(std::memory_order_acquire)) {
		}
	}
	void unlock() { fHeld.clear(std::memory_order_release); }

private:
	std::atomic_flag fHeld = ATOMIC_FLAG_INIT;
};

struct Pool {
	SpinLock lock;
	// By size in steps, each made when first needed.
	std::unique_ptr<BlockPool> sizes[kLargest / kStep + 1];
};

Pool& pool()
{
	static Pool* shared = new Pool; // never destroyed: views outlive exit's destructors
	return *shared;
}

BlockPool& blocks_for(Pool& shared, size_t size)
{
	const size_t step = (size + kStep - 1) / kStep;
	std::unique_ptr<BlockPool>& blocks = shared.sizes[step];
	if (blocks == nullptr)
		blocks = std::make_unique<BlockPool>(step * kStep, kStep);
	return *blocks;
}

} // namespace

void* allocate_view(size_t size)
{
	if (!kPoolsViews || size > kLargest)
		return ::operator new(size);
	Pool& shared = pool();
	std::lock_guard<SpinLock> hold(shared.lock);
	return blocks_for(shared, size).Take();
}

void release_view(void* view, size_t size)
{
	if (view == nullptr)
		return;
	if (!kPoolsViews || size > kLargest) {
		::operator delete(view);
		return;
	}
	Pool& shared = pool();
	std::lock_guard<SpinLock> hold(shared.lock);
	blocks_for(shared, size).Give(view);
}

} // namespace kit
