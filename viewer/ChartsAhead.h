// The charts of the windows that open at start (a chart's columns, the
// summary's lines), computed ahead on threads of their own, taken up in the
// order the windows open, while the program builds and draws the windows
// before them: a window takes what it shows from here instead of computing
// it. What a computation prints is kept and printed by the window that takes
// its columns, so the lines keep their order.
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
		// Computed only once beside was started (StartBeside()): it reads
		// what beside reads, which would take the cores from the windows.
		bool waitsForBeside;
		// Runs on the thread: it may read the loaded log and nothing the
		// program's thread changes meanwhile.
		std::function<SlotContent()> compute;
	};

	// Starts, on the first thread, prepare (which the jobs need, such as
	// loading the log), then the jobs on threads threads (at least one), each
	// taking the next job not yet taken up; is the program's until it goes.
	// beside, when given, runs on a thread of its own once prepare has run
	// and StartBeside() was called (what some jobs and windows need later,
	// such as the boot facts).
	ChartsAhead(std::function<void()> prepare, std::vector<Job> jobs,
		std::function<void()> beside = {}, int threads = 1);
	// Stops after the charts in hand and waits for the threads.
	~ChartsAhead();
	ChartsAhead(const ChartsAhead&) = delete;
	ChartsAhead& operator=(const ChartsAhead&) = delete;

	// What kind's window shows, from the program's charts computed ahead,
	// waiting for them if need be; nothing when there are none (no job for
	// kind, taken already, or none started).
	static std::optional<Computed> Take(int32 kind);
	// Returns once prepare has run.
	void WaitUntilPrepared();
	// Starts beside, once prepare has run (waiting for it), and the jobs
	// that wait for it; later calls do nothing.
	void StartBeside();
	// Whether the program asked it to stop, as it goes.
	bool Stopping();

private:
	void Run(bool first);
	std::optional<Computed> TakeOwn(int32 kind);

	std::function<void()> fPrepare;
	std::function<void()> fBeside;
	bool fPrepared = false;
	bool fBesideStarted = false;
	std::vector<Job> fJobs;
	std::mutex fLock;
	std::condition_variable fDone;
	// Per job: what it computed, from then until taken.
	std::vector<std::optional<Computed>> fResults;
	std::vector<bool> fTaken;
	// Per job: computed, or left out as the threads stopped.
	std::vector<bool> fFinished;
	// The first job no thread has taken up.
	size_t fNext = 0;
	bool fStopping = false;
	std::vector<std::thread> fThreads;
	std::thread fBesideThread;
};
