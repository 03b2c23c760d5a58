// The one FIFO queue of the program's loopers. Not part of the application
// API: the application loop and the interface kit's event loop drive it.
// Post and PostDeletion may be called from any thread; the rest runs on the
// main thread.
#pragma once

#include <deque>
#include <mutex>

#include "Message.h"

class BLooper;

namespace kit {

class EventQueue {
public:
	static EventQueue& Default();

	// An eventfd that is readable while there is work queued; -1 when it
	// could not be made (InitCheck() says why), and then whoever runs the
	// loop looks at the queue on every turn.
	int Fd() const { return fFd; }
	status_t InitCheck() const { return fStatus; }

	void Post(BLooper* target, const BMessage& message);
	// Deletes target when this point of the queue is reached.
	void PostDeletion(BLooper* target);
	// Drops everything queued for target: it is going away.
	void Forget(BLooper* target);
	// Drops every queued message; pending deletions are carried out.
	void Clear();

	// Handles what was queued when called, in order. Does nothing while held.
	// Answers whether work is left.
	bool DispatchPending();

	// While held, nothing is handled; posting goes on. Holds nest.
	void Hold();
	void Release();
	bool IsHeld() const { return fHolds > 0; }
	bool IsEmpty() const;

private:
	EventQueue();
	void Wake();
	void Drain();

	struct Item {
		BLooper* target;
		BMessage message;
		bool deletion;
	};

	mutable std::mutex fLock; // over fItems
	std::deque<Item> fItems;
	int fFd = -1;
	status_t fStatus = B_OK;
	int fHolds = 0;
};

} // namespace kit
