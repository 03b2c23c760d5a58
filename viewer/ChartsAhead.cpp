/*
 * Computes jobs on background threads, started in list order, and hands out each result once. The
 * first thread runs the preparation, which every job waits for; then the threads draw jobs through
 * fNext, and Take() blocks until the wanted one is finished. fLock guards this progress and fDone
 * wakes the waiters. A job that waits for beside also holds up those behind it, until
 * StartBeside() or the destructor releases it.
 */
#include "ChartsAhead.h"

#include <algorithm>

#include "ProgramOutput.h"

namespace {

ChartsAhead* sProgramCharts = nullptr;

} // namespace

ChartsAhead::ChartsAhead(std::function<void()> prepare, std::vector<Job> jobs,
	std::function<void()> beside, int threads)
	: fPrepare(std::move(prepare)),
	  fBeside(std::move(beside)),
	  fJobs(std::move(jobs)),
	  fResults(fJobs.size()),
	  fTaken(fJobs.size(), false),
	  fFinished(fJobs.size(), false)
{
	sProgramCharts = this;
	for (int k = 0; k < std::max(threads, 1); k++)
		fThreads.emplace_back([this, k] { Run(k == 0); });
}

ChartsAhead::~ChartsAhead()
{
	{
		std::lock_guard<std::mutex> hold(fLock);
		fStopping = true;
		fDone.notify_all();
	}
	for (std::thread& thread : fThreads)
		thread.join();
	if (fBesideThread.joinable())
		fBesideThread.join();
	// An instance created later has registered itself instead and stays registered.
	if (sProgramCharts == this)
		sProgramCharts = nullptr;
}

void ChartsAhead::Run(bool first)
{
	CapturedOutput output;
	if (first) {
		if (fPrepare)
			fPrepare();
		std::lock_guard<std::mutex> hold(fLock);
		fPrepared = true;
		fDone.notify_all();
	}
	std::unique_lock<std::mutex> hold(fLock);
	fDone.wait(hold, [this] { return fPrepared; });
	while (fNext < fJobs.size()) {
		const size_t k = fNext;
		if (fJobs[k].waitsForBeside)
			fDone.wait(hold, [this] { return fBesideStarted || fStopping; });
		if (fStopping)
			break;
		// The wait releases the lock: two threads can wait on job 3, the first to wake sets fNext
		// to 4, and the other starts over.
		if (k != fNext)
			continue; // another thread took it up meanwhile
		fNext = k + 1;
		hold.unlock();
		// Braces evaluate left to right, so the output is taken after the job has printed. The
		// lock is free meanwhile for takers and other threads.
		Computed computed{fJobs[k].compute(), output.Take()};
		hold.lock();
		fResults[k] = std::move(computed);
		fFinished[k] = true;
		fDone.notify_all();
	}
	// Stopped early: nothing more will come.
	for (; fNext < fJobs.size(); fNext++)
		fFinished[fNext] = true;
	fDone.notify_all();
}

void ChartsAhead::WaitUntilPrepared()
{
	std::unique_lock<std::mutex> hold(fLock);
	fDone.wait(hold, [this] { return fPrepared; });
}

void ChartsAhead::StartBeside()
{
	std::unique_lock<std::mutex> hold(fLock);
	fDone.wait(hold, [this] { return fPrepared; });
	if (fBesideStarted)
		return;
	fBesideStarted = true;
	if (fBeside)
		fBesideThread = std::thread(fBeside);
	fDone.notify_all();
}

bool ChartsAhead::Stopping()
{
	std::lock_guard<std::mutex> hold(fLock);
	return fStopping;
}

std::optional<ChartsAhead::Computed> ChartsAhead::Take(int32 kind)
{
	return sProgramCharts != nullptr ? sProgramCharts->TakeOwn(kind) : std::nullopt;
}

std::optional<ChartsAhead::Computed> ChartsAhead::TakeOwn(int32 kind)
{
	for (size_t k = 0; k < fJobs.size(); k++) {
		if (fJobs[k].kind != kind)
			continue;
		std::unique_lock<std::mutex> hold(fLock);
		if (fTaken[k])
			return std::nullopt;
		fDone.wait(hold, [&] { return fFinished[k]; });
		fTaken[k] = true;
		std::optional<Computed> computed;
		// Swapping empties the slot; a move would leave a moved-from value in it.
		computed.swap(fResults[k]);
		return computed;
	}
	return std::nullopt;
}
