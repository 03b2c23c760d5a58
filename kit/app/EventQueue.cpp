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
	fItems.push_back(Item{target, message, false});
	Wake();
}

void EventQueue::PostDeletion(BLooper* target)
{
	fItems.push_back(Item{target, BMessage(), true});
	Wake();
}

void EventQueue::Forget(BLooper* target)
{
	for (auto it = fItems.begin(); it != fItems.end();) {
		if (it->target == target)
			it = fItems.erase(it);
		else
			++it;
	}
}

void EventQueue::Clear()
{
	std::deque<Item> items;
	items.swap(fItems);
	for (Item& item : items) {
		if (item.deletion)
			delete item.target;
	}
	Drain();
}

bool EventQueue::DispatchPending()
{
	Drain();
	for (size_t count = fItems.size(); count > 0 && !fItems.empty() && !IsHeld(); count--) {
		Item item = std::move(fItems.front());
		fItems.pop_front();
		if (item.deletion)
			delete item.target;
		else
			item.target->DispatchMessage(&item.message);
	}
	if (!fItems.empty() && !IsHeld())
		Wake();
	return !fItems.empty();
}

void EventQueue::Hold()
{
	fHolds++;
}

void EventQueue::Release()
{
	if (fHolds > 0 && --fHolds == 0 && !fItems.empty())
		Wake();
}

} // namespace kit
