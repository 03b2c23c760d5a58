// Runs a real program as a child process for end-to-end tests.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

// Whether process pid has blocked signal (SigBlk in /proc/PID/status).
bool ProcessBlocks(pid_t pid, int signal);

// Files a child's standard streams are opened on; empty: the test's own.
struct ChildStreams {
	std::string input;
	std::string output; // made or truncated
	std::string error;  // made or truncated
};

// A child in a process group of its own, which the destructor ends whole:
// a program that a wrapper (strace, sh) started, or one the program left
// running, does not outlive a test that failed before it ended them.
class ChildProcess {
public:
	// Starts program with the current environment plus extra
	// ("NAME=value" entries override).
	ChildProcess(const std::string& program, const std::vector<std::string>& extra,
		const std::vector<std::string>& arguments = {}, const ChildStreams& streams = {});
	~ChildProcess();
	ChildProcess(const ChildProcess&) = delete;
	ChildProcess& operator=(const ChildProcess&) = delete;

	pid_t Pid() const { return fPid; }
	void Signal(int signal) const;
	// The exit status, 128 + signal for a killed child, or -1 when it is
	// still running after timeout.
	int Wait(std::chrono::milliseconds timeout = std::chrono::seconds(10));
	bool Running();
	// Whether the child has blocked signal, as a program does once it
	// receives signals through its loop.
	bool Blocks(int signal) const { return ProcessBlocks(fPid, signal); }

private:
	pid_t fPid = -1;
	int fStatus = -1;
};

// "ASAN_OPTIONS=..." for a child run under strace: the current options with
// leak checking off, since LeakSanitizer cannot work under ptrace.
std::string TracedSanitizerOptions();

// Polls condition until it holds or timeout passes; answers the last result.
bool WaitFor(const std::function<bool()>& condition,
	std::chrono::milliseconds timeout = std::chrono::seconds(10));
