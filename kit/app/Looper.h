// A looper receives messages. Every looper's messages are handled on the main
// thread, one at a time, in the order they were posted, whatever looper they
// are for: PostMessage queues a copy and returns, it never runs a handler.
// PostMessage may be called from any thread; the looper must outlive it.
#pragma once

#include "Message.h"
#include "SupportDefs.h"

class BLooper {
public:
	explicit BLooper(const char* name = nullptr);
	virtual ~BLooper();
	BLooper(const BLooper&) = delete;
	BLooper& operator=(const BLooper&) = delete;

	status_t PostMessage(uint32 command);
	status_t PostMessage(BMessage* message);

	// B_QUIT_REQUESTED asks QuitRequested() and, when it agrees, Quit();
	// every other code goes to MessageReceived().
	virtual void DispatchMessage(BMessage* message);
	// Unknown codes are dropped.
	virtual void MessageReceived(BMessage* message);
	virtual bool QuitRequested();
	// Ends the looper: it is deleted once every message posted before this
	// call has been handled. Calling it again changes nothing.
	virtual void Quit();

	const char* Name() const { return fName; }
	// True from Quit() until the looper is deleted.
	bool IsQuitting() const { return fQuitting; }

private:
	const char* fName;
	bool fQuitting = false;
};
