#include "ChartsAhead.h"

#include "ProgramOutput.h"

namespace {

ChartsAhead* sProgramCharts = nullptr;

} // namespace

ChartsAhead::ChartsAhead(std::function<void()> prepare, std::vector<Job> jobs,
	std::function<void()> beside)
	: fPrepare(std::move(prepare)),
	  fBeside(std::move(beside)),
	  fJobs(std::move(jobs)),
	  fResults(fJobs.size()),
	  fTaken(fJobs.size(), false)
{
	sProgramCharts = this;
	fThread = std::thread([this] { Run(); });
}

ChartsAhead::~ChartsAhead()
{
	{
		std::lock_guard<std::mutex> hold(fLock);
		fStopping = true;
	}
	fThread.join();
	if (fBesideThread.joinable())
		fBesideThread.join();
	if (sProgramCharts == this)
		sProgramCharts = nullptr;
}

void ChartsAhead::Run()
{
	CapturedOutput output;
	if (fPrepare)
		fPrepare();
	if (fBeside)
		fBesideThread = std::thread(fBeside);
	{
		std::lock_guard<std::mutex> hold(fLock);
		fPrepared = true;
		fDone.notify_all();
	}
	for (size_t k = 0; k < fJobs.size(); k++) {
		{
			std::lock_guard<std::mutex> hold(fLock);
			if (fStopping)
				break;
		}
		Computed computed{fJobs[k].compute(), output.Take()};
		std::lock_guard<std::mutex> hold(fLock);
		fResults[k] = std::move(computed);
		fFinished = k + 1;
		fDone.notify_all();
	}
	// Stopped early: nothing more will come.
	std::lock_guard<std::mutex> hold(fLock);
	fFinished = fJobs.size();
	fDone.notify_all();
}

void ChartsAhead::WaitUntilPrepared()
{
	std::unique_lock<std::mutex> hold(fLock);
	fDone.wait(hold, [this] { return fPrepared; });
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
		fDone.wait(hold, [&] { return fFinished > k; });
		fTaken[k] = true;
		std::optional<Computed> computed;
		computed.swap(fResults[k]);
		return computed;
	}
	return std::nullopt;
}
