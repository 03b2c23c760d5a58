#include "ViewPool.h"

#include <atomic>
#include <new>
#include <mutex>
#include <vector>

namespace kit {

namespace {

// Blocks in steps of 8 bytes, which every view's alignment divides; larger
// objects than the largest class come from the global heap.
constexpr size_t kStep = 8;
constexpr size_t kLargest = 512;
constexpr size_t kChunk = 64 * 1024;

struct FreeBlock {
	FreeBlock* next;
};

struct SizeClass {
	FreeBlock* freed = nullptr;
	char* next = nullptr;
	char* end = nullptr;
};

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
	SizeClass classes[kLargest / kStep + 1];
	// Kept for the program's life: freed blocks return to their class.
	std::vector<void*> chunks;
};

Pool& pool()
{
	static Pool* shared = new Pool;  // never destroyed: views outlive exit's destructors
	return *shared;
}

size_t class_of(size_t size)
{
	return (size + kStep - 1) / kStep;
}

} // namespace

void* allocate_view(size_t size)
{
	if (!kPoolsViews || size > kLargest)
		return ::operator new(size);
	const size_t rounded = class_of(size) * kStep;
	Pool& shared = pool();
	std::lock_guard<SpinLock> hold(shared.lock);
	SizeClass& blocks = shared.classes[class_of(size)];
	if (FreeBlock* block = blocks.freed) {
		blocks.freed = block->next;
		return block;
	}
	if (blocks.next == nullptr || static_cast<size_t>(blocks.end - blocks.next) < rounded) {
		char* chunk = static_cast<char*>(::operator new(kChunk));
		shared.chunks.push_back(chunk);
		blocks.next = chunk;
		blocks.end = chunk + kChunk;
	}
	void* block = blocks.next;
	blocks.next += rounded;
	return block;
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
	SizeClass& blocks = shared.classes[class_of(size)];
	blocks.freed = new (view) FreeBlock{blocks.freed};
}

} // namespace kit
