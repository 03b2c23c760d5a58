// Preloaded into a program under test: the first time the program makes a
// temporary file (an exclusive create of a name beginning with a dot), the
// file is made, then SIGTERM is sent to the process and the call returns
// only a while later, as a slow create would. A program that keeps the
// temporary for removal only after the call returns is ended meanwhile and
// leaves it behind.
#include <csignal>
#include <cstdarg>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

bool sSignalled = false;

bool is_temporary(const char* path, int flags)
{
	const char* slash = std::strrchr(path, '/');
	const char* leaf = slash != nullptr ? slash + 1 : path;
	return (flags & O_CREAT) != 0 && (flags & O_EXCL) != 0 && leaf[0] == '.';
}

int create(const char* name, int directory, const char* path, int flags, mode_t mode)
{
	using Open = int (*)(int, const char*, int, ...);
	const auto real = reinterpret_cast<Open>(dlsym(RTLD_NEXT, name));
	const int fd = real(directory, path, flags, mode);
	if (fd >= 0 && !sSignalled && is_temporary(path, flags)) {
		sSignalled = true;
		kill(getpid(), SIGTERM);
		// Time for a signal taken on another thread to take effect.
		const timespec slow = {0, 300 * 1000 * 1000};
		nanosleep(&slow, nullptr);
	}
	return fd;
}

} // namespace

#define UPTRAQ_OPENAT(name)                                                                        \
	extern "C" int name(int directory, const char* path, int flags, ...)                           \
	{                                                                                              \
		mode_t mode = 0;                                                                           \
		if ((flags & (O_CREAT | O_TMPFILE)) != 0) {                                                \
			va_list arguments;                                                                     \
			va_start(arguments, flags);                                                            \
			mode = static_cast<mode_t>(va_arg(arguments, int));                                    \
			va_end(arguments);                                                                     \
		}                                                                                          \
		return create(#name, directory, path, flags, mode);                                        \
	}

UPTRAQ_OPENAT(openat)
UPTRAQ_OPENAT(openat64)
