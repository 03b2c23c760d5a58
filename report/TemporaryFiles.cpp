/*
 * Keeps one locked list of paths, which Add and Forget change from the report's threads and a
 * detached signal thread empties from the disk before it ends the process.
 */
#include "TemporaryFiles.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <pthread.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <TerminationSignals.h>

namespace {

std::mutex sLock;
std::vector<std::string> sPaths;

[[noreturn]] void remove_all_and_exit(int signal)
{
	// The lock is held to the end, so that no file is made meanwhile.
	sLock.lock();
	for (auto path = sPaths.rbegin(); path != sPaths.rend(); ++path)
		std::remove(path->c_str());
	// _exit skips static destructors and exit handlers, which could pull objects from under
	// threads still running.
	_exit(128 + signal);
}

} // namespace

namespace temporary_files {

void Add(const std::string& path)
{
	std::lock_guard<std::mutex> guard(sLock);
	sPaths.push_back(path);
}

void Forget(const std::string& path)
{
	std::lock_guard<std::mutex> guard(sLock);
	auto found = std::find(sPaths.rbegin(), sPaths.rend(), path);
	// A reverse iterator's base is one element further on, so the next one's base is the found
	// element itself.
	if (found != sPaths.rend())
		sPaths.erase(std::next(found).base());
}

void EndOnTerminationSignals()
{
	const sigset_t set = kit::termination_signals();
	if (pthread_sigmask(SIG_BLOCK, &set, nullptr) != 0) {
		std::fputs("uptraq-report: cannot block the termination signals\n", stderr);
		return;
	}
	std::thread([set] {
		int signal = 0;
		while (sigwait(&set, &signal) != 0) {
		}
		remove_all_and_exit(signal);
	}).detach();
}

} // namespace temporary_files
