/*
 * Owns one message and posts it to a target it merely points to, so the target must outlive its
 * use here.
 */
#include "Invoker.h"

BInvoker::BInvoker(BMessage* message) : fMessage(message)
{
}

BInvoker::~BInvoker()
{
	delete fMessage;
}

void BInvoker::SetMessage(BMessage* message)
{
	// Setting the message already held must not delete it.
	if (message == fMessage)
		return;
	delete fMessage;
	fMessage = message;
}

status_t BInvoker::SetTarget(BLooper* handler, BLooper* looper)
{
	if (looper != nullptr && looper != handler)
		return B_BAD_VALUE;
	fTarget = handler;
	return B_OK;
}

status_t BInvoker::Invoke()
{
	if (fTarget == nullptr || fMessage == nullptr)
		return B_BAD_VALUE;
	return fTarget->PostMessage(fMessage);
}
