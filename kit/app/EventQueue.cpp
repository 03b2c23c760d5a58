/*
 * Carries messages and deletions to loopers through one locked deque and an eventfd that wakes the
 * loop. Posting appends under the lock, then signals; DispatchPending resets the signal and
 * handles items with the lock released, so that a handler may post or delete loopers itself.
 */
#include "EventQueue.h"

#include <cerrno>
#include <cstdint>
#include <sys/eventfd.h>
#include <unistd.h>

#include "HostFailure.h"
#include "Looper.h"

namespace kit {

EventQueue& EventQueue::Default()
{
	static EventQueue queue;
	return queue;
}

EventQueue::EventQueue() : fFd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
	if (fFd < 0)
		fStatus = report_host_failure("cannot make the message queue's descriptor", errno);
}

// The write fails only when the counter is full, and then it is readable.
void EventQueue::Wake()
{
	if (fFd < 0)
		return;
	uint64_t one = 1;
	ssize_t ignored = write(fFd, &one, sizeof one);
	(void)ignored;
}

void EventQueue::Drain()
{
	if (fFd < 0)
		return;
	uint64_t count;
	ssize_t ignored = read(fFd, &count, sizeof count);
	(void)ignored;
}

void EventQueue::Post(BLooper* target, const BMessage& message)
{
	{
		std::lock_guard<std::mutex> hold(fLock);
		fItems.push_back(Item{target, message, false});
	}
	Wake();
}

void EventQueue::PostDeletion(BLooper* target)
{
	{
		std::lock_guard<std::mutex> hold(fLock);
		fItems.push_back(Item{target, BMessage(), true});
	}
	Wake();
}

void EventQueue::Forget(BLooper* target)
{
	std::lock_guard<std::mutex> hold(fLock);
	for (auto it = fItems.begin(); it != fItems.end();) {
		// A queued deletion goes too, so a looper deleted directly is not deleted again from here.
		if (it->target == target)
			it = fItems.erase(it);
		else
			++it;
	}
}

void EventQueue::Clear()
{
	// Deletions run outside the lock: ~BLooper calls Forget, which takes fLock, and the mutex is
	// not recursive.
	std::deque<Item> items;
	{
		std::lock_guard<std::mutex> hold(fLock);
		items.swap(fItems);
	}
	for (Item& item : items) {
		if (item.deletion)
			delete item.target;
	}
	Drain();
}

// The count is taken once: if three items are queued and the first handler posts a fourth, three
// run and the fourth stays. A handler may also hold or shrink the queue, so both are checked
// before each item.
bool EventQueue::DispatchPending()
{
	Drain();
	std::unique_lock<std::mutex> hold(fLock);
	// What is posted meanwhile, from a handler or another thread, waits for
	// the next turn.
	for (size_t count = fItems.size(); count > 0 && !fItems.empty() && !IsHeld(); count--) {
		Item item = std::move(fItems.front());
		fItems.pop_front();
		hold.unlock();
		if (item.deletion)
			delete item.target;
		else
			item.target->DispatchMessage(&item.message);
		hold.lock();
	}
	const bool left = !fItems.empty();
	hold.unlock();
	// Drain took the signal, so leftovers need a new one; while held, the last Release gives it
	// instead.
	if (left && !IsHeld())
		Wake();
	return left;
}

void EventQueue::Hold()
{
	fHolds++;
}

void EventQueue::Release()
{
	if (fHolds > 0 && --fHolds == 0 && !IsEmpty())
		Wake();
}

bool EventQueue::IsEmpty() const
{
	std::lock_guard<std::mutex> hold(fLock);
	return fItems.empty();
}

} // namespace kit
