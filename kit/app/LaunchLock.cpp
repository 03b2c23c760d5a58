#include "LaunchLock.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace kit {

namespace {

bool make_address(const char* signature, sockaddr_un* address)
{
	std::string path = LaunchLock::PathFor(signature, ".sock");
	if (path.size() >= sizeof address->sun_path)
		return false;
	std::memset(address, 0, sizeof *address);
	address->sun_family = AF_UNIX;
	std::memcpy(address->sun_path, path.c_str(), path.size() + 1);
	return true;
}

} // namespace

std::string LaunchLock::PathFor(const char* signature, const char* suffix)
{
	std::string dir;
	const char* runtime = std::getenv("XDG_RUNTIME_DIR");
	if (runtime != nullptr && runtime[0] != '\0')
		dir = runtime;
	else if (geteuid() == 0)
		dir = "/run/lock";
	else
		dir = "/tmp";
	std::string leaf = signature;
	for (char& c : leaf) {
		if (c == '/')
			c = '_';
	}
	if (dir == "/tmp")
		leaf.append("-").append(std::to_string(geteuid()));
	return dir + "/" + leaf + suffix;
}

LaunchLock::~LaunchLock()
{
	if (fListenFd >= 0) {
		close(fListenFd);
		unlink(PathFor(fSignature.c_str(), ".sock").c_str());
	}
	if (fLockFd >= 0)
		close(fLockFd);
}

status_t LaunchLock::Acquire(const char* signature)
{
	fSignature = signature;
	std::string path = PathFor(signature, ".lock");
	int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
	if (fd < 0)
		return status_from_errno(errno);
	if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
		int error = errno;
		close(fd);
		return error == EWOULDBLOCK ? B_ALREADY_RUNNING : status_from_errno(error);
	}
	fLockFd = fd;
	return B_OK;
}

int LaunchLock::Listen()
{
	sockaddr_un address;
	if (fLockFd < 0 || !make_address(fSignature.c_str(), &address))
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

bool LaunchLock::NotifyRunning(const char* signature)
{
	sockaddr_un address;
	if (!make_address(signature, &address))
		return false;
	int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
	if (fd < 0)
		return false;
	bool done = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
	close(fd);
	return done;
}

} // namespace kit
