/*
 * Runs a worker thread that sleeps on a condition variable, loads the log and computes the slots
 * with the lock released, then publishes the result under the lock and signals an eventfd. Request
 * and Take hold that lock just long enough to exchange flags, facts and the result. A newer result
 * replaces one not yet taken.
 */
#include "LogReload.h"

#include <Path.h>
#include <cstdint>
#include <ctime>
#include <sys/eventfd.h>
#include <unistd.h>

#include "LogHistory.h"
#include "ProgramOutput.h"
#include "SleepChoice.h"
#include "myLogfile.h"

LogReload::LogReload(std::string path)
	: fPath(std::move(path)),
	  fReadyFd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
	fThread = std::thread([this] { Run(); });
}

LogReload::~LogReload()
{
	{
		std::lock_guard<std::mutex> hold(fLock);
		fStopping = true;
		fWake.notify_all();
	}
	// The join comes before the close, because Run may still write to the descriptor.
	fThread.join();
	if (fReadyFd >= 0)
		close(fReadyFd);
}

void LogReload::Request(FactsRead shown)
{
	std::lock_guard<std::mutex> hold(fLock);
	if (fFacts.table == nullptr)
		fFacts = std::move(shown);
	fRequested = true;
	fWake.notify_all();
}

std::optional<LogReload::Result> LogReload::Take()
{
	// Reading resets the counter, and does so before the result is taken: one published in between
	// is taken now, its signal follows, and a later Take may find nothing.
	uint64_t count = 0;
	if (fReadyFd >= 0 && read(fReadyFd, &count, sizeof count) < 0)
		count = 0; // nothing was ready
	std::lock_guard<std::mutex> hold(fLock);
	std::optional<Result> result;
	result.swap(fResult);
	return result;
}

void LogReload::Run()
{
	// What the charts print (the lines of the windows' start) is the
	// start's, not a reload's.
	CapturedOutput quiet;
	for (;;) {
		FactsRead earlier;
		{
			std::unique_lock<std::mutex> hold(fLock);
			fWake.wait(hold, [this] { return fRequested || fStopping; });
			if (fStopping)
				return;
			// Cleared before the load, so a request arriving during it causes another pass.
			fRequested = false;
			earlier = fFacts;
		}
		Result result;
		result.log = std::make_unique<myLogfile>(BPath(fPath.c_str()));
		result.log->LoadToRam();
		result.log->ReadFactsOnFrom(std::move(earlier));
		const LogHistory history = LogHistory::Of(*result.log, time(nullptr));
		for (const ChartSlot& slot : kChartSlots) {
			{
				std::lock_guard<std::mutex> hold(fLock);
				if (fStopping)
					return;
			}
			result.contents.push_back(ComputeViewerSlot(slot, history));
		}
		quiet.Take();
		{
			std::lock_guard<std::mutex> hold(fLock);
			if (FactsRead read = result.log->FactsReadSoFar(); read.table != nullptr)
				fFacts = std::move(read);
			fResult = std::move(result);
		}
		const uint64_t one = 1;
		if (fReadyFd >= 0 && write(fReadyFd, &one, sizeof one) < 0)
			continue; // the counter is full: it is readable anyway
	}
}
