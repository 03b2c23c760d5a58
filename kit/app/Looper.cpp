#include "Looper.h"

#include <unordered_map>

#include "AppDefs.h"
#include "EventQueue.h"
#include "LooperTarget.h"

namespace {

// The loopers that exist, each with the serial number it was made with.
// Loopers live on the main thread only.
std::unordered_map<const BLooper*, uint64>& living()
{
	// Never destroyed: loopers may be deleted during the program's exit.
	static auto* loopers = new std::unordered_map<const BLooper*, uint64>;
	return *loopers;
}

uint64 sLastSerial = 0;

} // namespace

BLooper::BLooper(const char* name) : fName(name)
{
	living()[this] = ++sLastSerial;
}

BLooper::~BLooper()
{
	living().erase(this);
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

namespace kit {

LooperTarget::LooperTarget(BLooper* looper) : fLooper(looper)
{
	const auto found = living().find(looper);
	fSerial = found != living().end() ? found->second : 0;
}

BLooper* LooperTarget::Looper() const
{
	const auto found = living().find(fLooper);
	return found != living().end() && found->second == fSerial ? fLooper : nullptr;
}

status_t LooperTarget::Post(BMessage* message) const
{
	BLooper* looper = Looper();
	return looper != nullptr ? looper->PostMessage(message) : B_BAD_VALUE;
}

} // namespace kit
