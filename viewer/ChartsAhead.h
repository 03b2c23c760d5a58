// The charts of the windows that open at start (a chart's columns, the
// summary's lines), computed ahead on a thread of their own, in the order
// the windows open, while the program builds and draws the windows before
// them: a window takes what it shows from here instead of computing it. What a computation prints is kept and
// printed by the window that takes its columns, so the lines keep their order.
#pragma once

#include <SupportDefs.h>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ChartModel.h"

class ChartsAhead {
public:
	// A slot's content as the chart model computes it, and what the
	// computation printed, kept by the thread.
	struct Computed : SlotContent {
		std::string printed;
	};
	struct Job {
		int32 kind;
		// Runs on the thread: it may read the loaded log and nothing the
		// program's thread changes meanwhile.
		std::function<SlotContent()> compute;
	};

	// Starts, on the thread, first prepare (which the jobs need, such as
	// loading the log), then the jobs; is the program's until it goes.
	// beside, when given, runs on a thread of its own once prepare has run
	// (what some jobs and windows need later, such as the boot facts).
	ChartsAhead(std::function<void()> prepare, std::vector<Job> jobs,
		std::function<void()> beside = {});
	// Stops after the chart in hand and waits for the thread.
	~ChartsAhead();
	ChartsAhead(const ChartsAhead&) = delete;
	ChartsAhead& operator=(const ChartsAhead&) = delete;

	// What kind's window shows, from the program's charts computed ahead,
	// waiting for them if need be; nothing when there are none (no job for
	// kind, taken already, or none started).
	static std::optional<Computed> Take(int32 kind);
	// Returns once prepare has run.
	void WaitUntilPrepared();
	// Whether the program asked it to stop, as it goes.
	bool Stopping();

private:
	void Run();
	std::optional<Computed> TakeOwn(int32 kind);

	std::function<void()> fPrepare;
	std::function<void()> fBeside;
	bool fPrepared = false;
	std::vector<Job> fJobs;
	std::mutex fLock;
	std::condition_variable fDone;
	// Per job: what it computed, from then until taken.
	std::vector<std::optional<Computed>> fResults;
	std::vector<bool> fTaken;
	size_t fFinished = 0;
	bool fStopping = false;
	std::thread fThread;
	std::thread fBesideThread;
};
