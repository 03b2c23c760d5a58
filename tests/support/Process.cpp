/*
 * Spawns a program with an adjusted environment and follows it until it ends. Running is the one
 * place that reaps the child: it stores the result in fStatus, where -1 stands for not yet reaped,
 * and Wait polls it through WaitFor. The destructor kills and reaps a child that is still running,
 * so none outlives its object.
 */
#include "Process.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& extra,
	const std::vector<std::string>& arguments)
{
	std::vector<std::string> env;
	for (char** entry = environ; *entry != nullptr; entry++) {
		std::string text = *entry;
		std::string name = text.substr(0, text.find('='));
		bool overridden = false;
		// The comparison includes the "=", so an added TZDIR=... does not displace an inherited
		// TZ.
		for (const std::string& added : extra)
			overridden |= added.compare(0, name.size() + 1, name + "=") == 0;
		if (!overridden)
			env.push_back(text);
	}
	env.insert(env.end(), extra.begin(), extra.end());
	std::vector<char*> envp;
	// The pointers lead into the strings themselves, so env must not change from here until the
	// spawn; the same holds for args.
	for (std::string& entry : env)
		envp.push_back(entry.data());
	envp.push_back(nullptr);
	std::vector<std::string> args{program};
	args.insert(args.end(), arguments.begin(), arguments.end());
	std::vector<char*> argv;
	for (std::string& arg : args)
		argv.push_back(arg.data());
	argv.push_back(nullptr);
	// The path is used as given, without a search of PATH.
	if (posix_spawn(&fPid, program.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0)
		throw std::runtime_error("cannot start " + program);
}

ChildProcess::~ChildProcess()
{
	if (Running()) {
		kill(fPid, SIGKILL);
		Wait();
	}
}

void ChildProcess::Signal(int signal) const
{
	kill(fPid, signal);
}

bool ChildProcess::Running()
{
	// A reaped child cannot be waited for again, so its stored status answers from then on.
	if (fStatus != -1)
		return false;
	int status = 0;
	if (waitpid(fPid, &status, WNOHANG) == fPid) {
		// A child killed by SIGKILL, signal 9, gives 137.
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
			// Signal n is bit n - 1 of the mask: SIGTERM, 15, is bit 14, or 4000 in hex.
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
		if (std::chrono::steady_clock::now() > deadline)
			return condition();
		std::this_thread::sleep_for(std::chrono::milliseconds(2));
	}
	return true;
}

std::string TracedSanitizerOptions()
{
	const char* options = std::getenv("ASAN_OPTIONS");
	return std::string("ASAN_OPTIONS=") + (options != nullptr ? options : "") + ":detect_leaks=0";
}
