// Launch control from the application flags: an flock on a file named after
// the signature, beside the single-launch socket, in a directory private to
// the user: $XDG_RUNTIME_DIR; else, for root, /run/NAME; else
// $TMPDIR/NAME-UID (TMPDIR defaulting to /tmp), NAME being the signature's
// last word. The last two are made 0700 and used only while they are
// directories, not links, owned by this user with mode 0700, so another
// user can neither block a launch nor receive one.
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
	// another process holds it, B_BAD_TYPE when the directory is
	// not private to this user, or another code when the lock file cannot
	// be made (the launch then goes ahead unguarded).
	status_t Acquire(const char* signature);

	// For single launch: the running copy listens here; a second copy
	// connects to say it was started.
	int Listen();
	static bool NotifyRunning(const char* signature);

	static std::string PathFor(const char* signature, const char* suffix);
	static std::string DirectoryFor(const char* signature);

private:
	// Makes the directory when the kit chooses it, and checks it is private.
	static status_t PrepareDirectory(const char* signature);

	int fLockFd = -1;
	int fListenFd = -1;
	std::string fSignature;
};

} // namespace kit
