// Something that sends a message to a target when it is invoked.
#pragma once

#include "Looper.h"

class BInvoker {
public:
	// Takes ownership of message (null for none).
	explicit BInvoker(BMessage* message = nullptr);
	virtual ~BInvoker();
	BInvoker(const BInvoker&) = delete;
	BInvoker& operator=(const BInvoker&) = delete;

	void SetMessage(BMessage* message);
	BMessage* Message() const { return fMessage; }
	uint32 Command() const { return fMessage != nullptr ? fMessage->what : 0; }

	// handler receives the message; looper is accepted for the API's sake and
	// must be null or handler itself.
	status_t SetTarget(BLooper* handler, BLooper* looper = nullptr);
	BLooper* Target() const { return fTarget; }

	// Posts a copy of the message to the target; B_BAD_VALUE without one.
	virtual status_t Invoke();

private:
	BMessage* fMessage;
	BLooper* fTarget = nullptr;
};
