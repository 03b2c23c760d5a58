/*
 * Keeps one copy of a program per signature and scope by an flock, and lets a later copy reach the
 * running one through a Unix socket beside the lock file. Acquire comes first; the copy that gets
 * the lock may Listen, while a copy that is refused can ask Holder for the process id and call
 * NotifyRunning. Both sides work out the paths anew from signature, scope and environment, so they
 * meet only when all of these agree.
 */
#include "LaunchLock.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace kit {

namespace {

// Refuses a path that would not fit with its terminating null, rather than cutting it short and
// naming another socket.
bool make_address(const char* signature, const std::string& scope, sockaddr_un* address)
{
	std::string path = LaunchLock::PathFor(signature, scope, ".sock");
	if (path.size() >= sizeof address->sun_path)
		return false;
	std::memset(address, 0, sizeof *address);
	address->sun_family = AF_UNIX;
	std::memcpy(address->sun_path, path.c_str(), path.size() + 1);
	return true;
}

// The last word of the signature: "uptraqd" of "application/x-vnd.qz-uptraqd".
std::string short_name(const std::string& signature)
{
	const size_t cut = signature.find_last_of("/.-");
	return cut == std::string::npos ? signature : signature.substr(cut + 1);
}

// Whether dir is a directory (not a link to one) of this user's own that no
// one else may enter.
bool is_private_directory(const std::string& dir)
{
	struct stat info {};
	// The mask takes in the set-id and sticky bits, so mode 01700 is refused as well as 0755.
	return lstat(dir.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid()
		&& (info.st_mode & 07777) == 0700;
}

// FNV-1a, 64 bits: the same in every build, so that two builds of a
// program find each other.
std::string scope_hash(const std::string& scope)
{
	uint64_t hash = 14695981039346656037ull;
	for (unsigned char c : scope) {
		hash ^= c;
		hash *= 1099511628211ull;
	}
	char text[17];
	std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
	return text;
}

} // namespace

// Only works out the name and makes nothing. Without XDG_RUNTIME_DIR, user 1000 gets
// "/tmp/uptraqd-1000" for "application/x-vnd.qz-uptraqd"; a relative TMPDIR is passed over, as it
// would change with the working directory.
std::string LaunchLock::DirectoryFor(const char* signature)
{
	const char* runtime = std::getenv("XDG_RUNTIME_DIR");
	if (runtime != nullptr && runtime[0] != '\0')
		return runtime;
	const std::string name = short_name(signature);
	if (geteuid() == 0)
		return "/run/" + name;
	const char* tmp = std::getenv("TMPDIR");
	const std::string base = tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp";
	return base + "/" + name + "-" + std::to_string(geteuid());
}

status_t LaunchLock::PrepareDirectory(const char* signature)
{
	const char* runtime = std::getenv("XDG_RUNTIME_DIR");
	if (runtime != nullptr && runtime[0] != '\0')
		return B_OK;
	const std::string dir = DirectoryFor(signature);
	// A directory that already exists is no failure here, but it must pass the same check as a new
	// one.
	if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
		return status_from_errno(errno);
	return is_private_directory(dir) ? B_OK : B_BAD_TYPE;
}

std::string LaunchLock::PathFor(const char* signature, const std::string& scope, const char* suffix)
{
	// Slashes become underscores so that the signature stays one file name:
	// "application/x-vnd.qz-uptraqd" with no scope and ".lock" gives
	// "application_x-vnd.qz-uptraqd.lock". A scope adds a dot and 16 hex digits before the suffix.
	std::string leaf = signature;
	for (char& c : leaf) {
		if (c == '/')
			c = '_';
	}
	if (!scope.empty())
		leaf += "." + scope_hash(scope);
	return DirectoryFor(signature) + "/" + leaf + suffix;
}

std::string LaunchLock::DisplayName(const char* x11Display, const char* waylandDisplay)
{
	std::string name;
	if (waylandDisplay != nullptr && waylandDisplay[0] != '\0')
		name = std::string("WAYLAND_DISPLAY=") + waylandDisplay;
	if (x11Display != nullptr && x11Display[0] != '\0') {
		// HOST:DISPLAY.SCREEN: the screens of one display are one place.
		std::string x11 = x11Display;
		// The dot is looked for after the last colon, so dots in a host name stay:
		// "host.example:10.1" becomes "host.example:10".
		const size_t colon = x11.rfind(':');
		const size_t dot = colon == std::string::npos ? colon : x11.find('.', colon);
		if (dot != std::string::npos && dot + 1 < x11.size()
			&& x11.find_first_not_of("0123456789", dot + 1) == std::string::npos)
			x11.erase(dot);
		name += (name.empty() ? "DISPLAY=" : " DISPLAY=") + x11;
	}
	return name.empty() ? "no display" : name;
}

std::string LaunchLock::InstancePath(const char* path)
{
	if (path == nullptr || path[0] == '\0')
		return "";
	std::string absolute = path;
	if (absolute[0] != '/') {
		char* cwd = getcwd(nullptr, 0);
		absolute = std::string(cwd != nullptr ? cwd : "") + "/" + absolute;
		std::free(cwd);
	}
	// realpath fails when the file does not exist, which leads to the fallback below; if the
	// directory is missing too, the absolute path is returned unresolved.
	if (char* resolved = realpath(absolute.c_str(), nullptr)) {
		std::string whole = resolved;
		std::free(resolved);
		return whole;
	}
	// A file not made yet: its directory resolved, its leaf as it is.
	const size_t slash = absolute.rfind('/');
	const std::string directory = slash == 0 ? "/" : absolute.substr(0, slash);
	char* resolved = realpath(directory.c_str(), nullptr);
	if (resolved == nullptr)
		return absolute;
	// The root becomes empty because the leaf keeps its slash: "/new.log" would otherwise come out
	// as "//new.log".
	const std::string parent = std::strcmp(resolved, "/") == 0 ? "" : resolved;
	std::free(resolved);
	return parent + absolute.substr(slash);
}

std::string LaunchLock::Scope(const char* x11Display, const char* waylandDisplay,
	const std::string& instance)
{
	return "display=" + DisplayName(x11Display, waylandDisplay) + "\ninstance=" + instance;
}

std::string LaunchLock::ScopeFromEnvironment(const char* instance)
{
	return Scope(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"), InstancePath(instance));
}

LaunchLock::~LaunchLock()
{
	// Only a copy that listened removes the socket file. It does so before the lock is released;
	// afterwards, a new holder's fresh socket could be the one removed.
	if (fListenFd >= 0) {
		close(fListenFd);
		unlink(PathFor(fSignature.c_str(), fScope, ".sock").c_str());
	}
	if (fLockFd >= 0)
		close(fLockFd);
}

status_t LaunchLock::Acquire(const char* signature, const std::string& scope)
{
	fSignature = signature;
	fScope = scope;
	const status_t prepared = PrepareDirectory(signature);
	if (prepared != B_OK)
		return prepared;
	std::string path = PathFor(signature, scope, ".lock");
	// Opened without O_TRUNC, since the lock is not held yet and truncating would wipe the running
	// copy's id. O_CLOEXEC keeps the lock from living on in a program this one executes.
	int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
	if (fd < 0)
		return status_from_errno(errno);
	if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
		// Saved first, because close may change errno.
		int error = errno;
		close(fd);
		return error == EWOULDBLOCK ? B_ALREADY_RUNNING : status_from_errno(error);
	}
	fLockFd = fd;
	// For the message of a second start: which process holds the lock.
	const std::string id = std::to_string(getpid()) + "\n";
	const bool written = ftruncate(fd, 0) == 0
		&& pwrite(fd, id.data(), id.size(), 0) == static_cast<ssize_t>(id.size());
	// Unwritten, a second start names no process; the lock holds all the same.
	static_cast<void>(written);
	return B_OK;
}

// Reads the file without testing the lock, so the id may be left from a process that has ended; it
// means something after Acquire answered B_ALREADY_RUNNING.
pid_t LaunchLock::Holder(const char* signature, const std::string& scope)
{
	const std::string path = PathFor(signature, scope, ".lock");
	// O_NONBLOCK keeps the open from waiting should the path be a FIFO.
	const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
	if (fd < 0)
		return 0;
	char text[24] = {};
	const ssize_t got = pread(fd, text, sizeof text - 1, 0);
	close(fd);
	if (got <= 0)
		return 0;
	char* end = nullptr;
	const long id = std::strtol(text, &end, 10);
	// The newline marks a whole id: "4711\n" gives 4711, while "47" without its newline gives 0.
	return id > 0 && id <= INT32_MAX && end != text && *end == '\n' ? static_cast<pid_t>(id) : 0;
}

// Needs a successful Acquire first. The descriptor returned still belongs to this object, whose
// destructor closes it.
int LaunchLock::Listen()
{
	sockaddr_un address;
	if (fLockFd < 0 || !make_address(fSignature.c_str(), fScope, &address))
		return -1;
	// Holding the lock makes any socket file left behind a stale one.
	unlink(address.sun_path);
	int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
	if (fd < 0)
		return -1;
	if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
		|| listen(fd, 4) != 0) {
		close(fd);
		return -1;
	}
	fListenFd = fd;
	return fd;
}

// The connection itself is the message; no bytes are sent. False also when nobody listens, as with
// a socket file left by a copy that has ended.
bool LaunchLock::NotifyRunning(const char* signature, const std::string& scope)
{
	sockaddr_un address;
	if (PrepareDirectory(signature) != B_OK || !make_address(signature, scope, &address))
		return false;
	int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
	if (fd < 0)
		return false;
	bool done = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
	close(fd);
	return done;
}

} // namespace kit
