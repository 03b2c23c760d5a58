// A looper named as the target of messages that come later (the node
// monitor's news): when the message is to be posted, the target says
// whether its looper still exists, so that a looper's deletion needs to tell
// no one. A looper made later at the same address is another target. Not
// part of the application API: for the kit's own parts.
#pragma once

#include "Looper.h"

namespace kit {

class LooperTarget {
public:
	LooperTarget() = default;
	explicit LooperTarget(BLooper* looper);

	// The looper, or null once it was deleted.
	BLooper* Looper() const;
	// Posts message to the looper; B_BAD_VALUE once it was deleted.
	status_t Post(BMessage* message) const;

	bool operator==(const LooperTarget& other) const = default;

private:
	BLooper* fLooper = nullptr;
	uint64 fSerial = 0;
};

} // namespace kit
