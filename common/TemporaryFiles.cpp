#include "TemporaryFiles.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <mutex>
#include <pthread.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <TerminationSignals.h>

namespace {

std::mutex sLock;
std::vector<std::string> sPaths;
std::vector<int> sChildren;

// The termination signal the signal thread took; 0 before one came.
std::atomic<int> sTaken{0};

// With sLock held to the end, so that no file is made meanwhile.
[[noreturn]] void remove_locked_and_exit(int signal)
{
	for (int child : sChildren) {
		kill(child, signal);
		while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
		}
	}
	// A directory goes with what a child left in it (the viewer's runtime
	// files).
	for (auto path = sPaths.rbegin(); path != sPaths.rend(); ++path) {
		std::error_code ignored;
		std::filesystem::remove_all(*path, ignored);
	}
	_exit(128 + signal);
}

[[noreturn]] void remove_all_and_exit(int signal)
{
	sLock.lock();
	remove_locked_and_exit(signal);
}

// At the run's normal end: a termination signal that came while it
// finished, and that the signal thread has not acted on yet, ends it as
// the signal would have, so that the run does not exit 0 past it.
void end_as_signalled()
{
	sLock.lock();
	int signal = sTaken.load();
	sigset_t pending;
	const sigset_t set = kit::termination_signals();
	if (signal == 0 && sigpending(&pending) == 0) {
		for (int candidate = 1; candidate < NSIG && signal == 0; candidate++) {
			if (sigismember(&set, candidate) == 1 && sigismember(&pending, candidate) == 1)
				signal = candidate;
		}
	}
	if (signal != 0)
		remove_locked_and_exit(signal);
	sLock.unlock();
}

} // namespace

namespace temporary_files {

void Forget(const std::string& path)
{
	std::lock_guard<std::mutex> guard(sLock);
	auto found = std::find(sPaths.rbegin(), sPaths.rend(), path);
	if (found != sPaths.rend())
		sPaths.erase(std::next(found).base());
}

int Make(const std::string& path, const std::function<int()>& create)
{
	// path is read once create has run: it may be the pattern create completes.
	std::lock_guard<std::mutex> guard(sLock);
	const int made = create();
	if (made >= 0)
		sPaths.push_back(path);
	return made;
}

int MakeFile(std::string* pattern)
{
	return Make(*pattern, [pattern] { return mkostemp(pattern->data(), O_CLOEXEC); });
}

bool MakeDirectory(std::string* pattern)
{
	return Make(*pattern, [pattern] { return mkdtemp(pattern->data()) != nullptr ? 0 : -1; }) == 0;
}

int SpawnChild(const char* program, char* const argv[], char* const envp[], int input, int output)
{
	std::lock_guard<std::mutex> guard(sLock);
	pid_t pid = -1;
	// The child starts with the termination signals unblocked and at their
	// default action, so that the one passed on ends it even where this
	// program was started with them ignored.
	posix_spawnattr_t attributes;
	posix_spawnattr_init(&attributes);
	sigset_t none;
	sigemptyset(&none);
	posix_spawnattr_setsigmask(&attributes, &none);
	const sigset_t termination = kit::termination_signals();
	posix_spawnattr_setsigdefault(&attributes, &termination);
	posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	if (input >= 0)
		posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
	if (output >= 0)
		posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
	const int error = posix_spawn(&pid, program, &actions, &attributes, argv, envp);
	posix_spawn_file_actions_destroy(&actions);
	posix_spawnattr_destroy(&attributes);
	if (error != 0) {
		errno = error;
		return -1;
	}
	sChildren.push_back(pid);
	return pid;
}

void ForgetChild(int pid)
{
	std::lock_guard<std::mutex> guard(sLock);
	sChildren.erase(std::remove(sChildren.begin(), sChildren.end(), pid), sChildren.end());
}

void EndOnTerminationSignals()
{
	const sigset_t set = kit::termination_signals();
	if (pthread_sigmask(SIG_BLOCK, &set, nullptr) != 0) {
		std::fprintf(stderr, "%s: cannot block the termination signals\n",
			program_invocation_short_name);
		return;
	}
	std::thread([set] {
		int signal = 0;
		while (sigwait(&set, &signal) != 0) {
		}
		sTaken.store(signal);
		remove_all_and_exit(signal);
	}).detach();
	std::atexit(end_as_signalled);
}

void KeepTemporaries(kit::WriteRules* rules)
{
	rules->keepTemporary = [](const char* temporary, const std::function<int()>& create) {
		return Make(temporary, create);
	};
	rules->forgetTemporary = [](const char* temporary) { Forget(temporary); };
}

} // namespace temporary_files
