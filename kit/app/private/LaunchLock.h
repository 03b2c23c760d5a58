// Launch control from the application flags: an flock on a file named after
// the signature, beside the single-launch socket, in a directory private to
// the user: $XDG_RUNTIME_DIR; else, for root, /run/NAME; else
// $TMPDIR/NAME-UID (TMPDIR defaulting to /tmp), NAME being the signature's
// last word. The last two are made 0700 and used only while they are
// directories, not links, owned by this user with mode 0700, so another
// user can neither block a launch nor receive one.
//
// A single-launch program is single per scope: the display it shows on and
// what it works on (the viewer's log), so that a start on another display
// or for another log runs on its own. The scope goes into the names of the
// lock and the socket as a hash (a socket's path is short).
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

	// Takes the lock for signature in scope ("" for one per signature).
	// Answers B_OK, B_ALREADY_RUNNING when another process holds it,
	// B_BAD_TYPE when the directory is not private to this user, or another
	// code when the lock file cannot be made (the launch then goes ahead
	// unguarded).
	status_t Acquire(const char* signature, const std::string& scope = "");
	// The process that holds the lock, as it wrote its id into the lock
	// file; 0 when that cannot be read.
	static pid_t Holder(const char* signature, const std::string& scope = "");

	// For single launch: the running copy listens here; a second copy
	// connects to say it was started.
	int Listen();
	static bool NotifyRunning(const char* signature, const std::string& scope = "");

	// The scope of a copy shown on the display that the environment names
	// (WAYLAND_DISPLAY, DISPLAY) working on instance (may be null); see
	// Scope().
	static std::string ScopeFromEnvironment(const char* instance);
	// "display=<DisplayName>\ninstance=<instance>", instance as
	// InstancePath() makes it, or "" for none.
	static std::string Scope(const char* x11Display, const char* waylandDisplay,
		const std::string& instance);
	// The display: "WAYLAND_DISPLAY=NAME" and/or "DISPLAY=HOST:N" (a
	// screen number dropped: ":0.0" is ":0"), joined by a space, or "no
	// display". Empty variables count as unset.
	static std::string DisplayName(const char* x11Display, const char* waylandDisplay);
	// path made absolute, its links and dot entries resolved as far as it
	// exists, so that two spellings of one file name one instance.
	static std::string InstancePath(const char* path);

	static std::string PathFor(const char* signature, const std::string& scope, const char* suffix);
	static std::string DirectoryFor(const char* signature);

private:
	// Makes the directory when the kit chooses it, and checks it is private.
	static status_t PrepareDirectory(const char* signature);

	int fLockFd = -1;
	int fListenFd = -1;
	std::string fSignature;
	std::string fScope;
};

} // namespace kit
