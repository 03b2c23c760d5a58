// Launch control from the application flags: an flock on a file named after
// the signature under $XDG_RUNTIME_DIR (or /run/lock for root, /tmp else).
// Not part of the application API.
#pragma once

#include <string>

#include "SupportDefs.h"

namespace kit {

class LaunchLock {
public:
	LaunchLock() = default;
	~LaunchLock();
	LaunchLock(const LaunchLock&) = delete;
	LaunchLock& operator=(const LaunchLock&) = delete;

	// Takes the lock for signature. Answers B_OK, B_ALREADY_RUNNING when
	// another process holds it, or another code when the lock file cannot be
	// made (the launch then goes ahead unguarded).
	status_t Acquire(const char* signature);

	// For single launch: the running copy listens here; a second copy
	// connects to say it was started.
	int Listen();
	static bool NotifyRunning(const char* signature);

	static std::string PathFor(const char* signature, const char* suffix);

private:
	int fLockFd = -1;
	int fListenFd = -1;
	std::string fSignature;
};

} // namespace kit
