/*
 * Sends a looper's messages through the shared event queue and provides the default handlers. A
 * quit request that is agreed to leads to Quit(), which queues the deletion behind messages
 * already posted. The destructor withdraws whatever still points at the looper.
 */
#include "Looper.h"

#include "AppDefs.h"
#include "EventQueue.h"

BLooper::BLooper(const char* name)
	: fName(name)
{
}

BLooper::~BLooper()
{
	kit::EventQueue::Default().Forget(this);
}

status_t BLooper::PostMessage(uint32 command)
{
	BMessage message(command);
	return PostMessage(&message);
}

status_t BLooper::PostMessage(BMessage* message)
{
	if (message == nullptr)
		return B_BAD_VALUE;
	kit::EventQueue::Default().Post(this, *message);
	return B_OK;
}

void BLooper::DispatchMessage(BMessage* message)
{
	if (message->what == B_QUIT_REQUESTED) {
		if (QuitRequested())
			Quit();
		return;
	}
	MessageReceived(message);
}

void BLooper::MessageReceived(BMessage*)
{
}

bool BLooper::QuitRequested()
{
	return true;
}

void BLooper::Quit()
{
	if (fQuitting)
		return;
	// Set first, so that only one deletion is ever queued.
	fQuitting = true;
	kit::EventQueue::Default().PostDeletion(this);
}
