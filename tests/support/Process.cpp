/*
 * Starts a program in a process group of its own and follows it until it ends, and offers the
 * polling loop that such waits are built on. The constructor builds the environment and arguments
 * and spawns the child. Running reaps it without blocking and keeps the result in fStatus, where
 * -1 means not yet reaped. Wait and the destructor both go through Running, so the child is reaped
 * once.
 */
#include "Process.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& extra,
	const std::vector<std::string>& arguments, const ChildStreams& streams)
{
	std::vector<std::string> env;
	for (char** entry = environ; *entry != nullptr; entry++) {
		std::string text = *entry;
		std::string name = text.substr(0, text.find('='));
		bool overridden = false;
		// Comparing with the "=" included keeps a longer name from matching: an extra "HOMEDIR=x"
		// leaves HOME in place.
		for (const std::string& added : extra)
			overridden |= added.compare(0, name.size() + 1, name + "=") == 0;
		if (!overridden)
			env.push_back(text);
	}
	env.insert(env.end(), extra.begin(), extra.end());
	// These pointers lead into the strings of env, which must not change or go away before the
	// spawn.
	std::vector<char*> envp;
	for (std::string& entry : env)
		envp.push_back(entry.data());
	envp.push_back(nullptr);
	std::vector<std::string> args{program};
	args.insert(args.end(), arguments.begin(), arguments.end());
	std::vector<char*> argv;
	for (std::string& arg : args)
		argv.push_back(arg.data());
	argv.push_back(nullptr);
	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	const int made = O_WRONLY | O_CREAT | O_TRUNC;
	if (!streams.input.empty())
		posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, streams.input.c_str(), O_RDONLY,
			0);
	if (!streams.output.empty())
		posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, streams.output.c_str(), made,
			0600);
	if (!streams.error.empty())
		posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, streams.error.c_str(), made,
			0600);
	posix_spawnattr_t attributes;
	posix_spawnattr_init(&attributes);
	// Group 0 means a new group numbered like the child's own pid, which is what lets the
	// destructor signal -fPid.
	posix_spawnattr_setpgroup(&attributes, 0);
	posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
	const int spawned
		= posix_spawn(&fPid, program.c_str(), &actions, &attributes, argv.data(), envp.data());
	posix_spawnattr_destroy(&attributes);
	posix_spawn_file_actions_destroy(&actions);
	// Throwing here means no object exists, so the destructor never signals a group for an unset
	// pid.
	if (spawned != 0)
		throw std::runtime_error("cannot start " + program);
}

ChildProcess::~ChildProcess()
{
	// The group outlives its leader while a member runs: a program whose
	// tracer was killed, or one started in the background.
	kill(-fPid, SIGKILL);
	// An unreaped leader still counts as a member of its group, so it is reaped before waiting for
	// the group to vanish.
	if (Running())
		Wait();
	// Gone once whoever inherited them has reaped them.
	WaitFor([this] { return kill(-fPid, 0) != 0; });
}

void ChildProcess::Signal(int signal) const
{
	kill(fPid, signal);
}

bool ChildProcess::Running()
{
	// A second waitpid for a reaped child would fail and read as still running.
	if (fStatus != -1)
		return false;
	int status = 0;
	if (waitpid(fPid, &status, WNOHANG) == fPid) {
		// A child killed by SIGKILL (9) gives 137.
		fStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
		return false;
	}
	return true;
}

bool ProcessBlocks(pid_t pid, int signal)
{
	std::ifstream status("/proc/" + std::to_string(pid) + "/status");
	std::string line;
	while (std::getline(status, line)) {
		if (line.rfind("SigBlk:", 0) == 0) {
			unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
			// Signal n is bit n - 1: SIGTERM (15) is bit 14, mask 0x4000.
			return (mask >> (signal - 1)) & 1;
		}
	}
	return false;
}

int ChildProcess::Wait(std::chrono::milliseconds timeout)
{
	WaitFor([this] { return !Running(); }, timeout);
	return fStatus;
}

bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
	auto deadline = std::chrono::steady_clock::now() + timeout;
	while (!condition()) {
		// One more look after the deadline counts a condition that came true during the last
		// sleep.
		if (std::chrono::steady_clock::now() > deadline)
			return condition();
		std::this_thread::sleep_for(std::chrono::milliseconds(2));
	}
	return true;
}

std::string TracedSanitizerOptions()
{
	const char* options = std::getenv("ASAN_OPTIONS");
	// The addition goes last because a later option overrides an earlier one.
	return std::string("ASAN_OPTIONS=") + (options != nullptr ? options : "") + ":detect_leaks=0";
}
