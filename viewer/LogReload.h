// The log read again while the viewer runs: on a thread of its own, it loads
// the file anew and computes every slot's content from it (as the start
// does, through the chart model), so that the windows wait for nothing; the
// program's thread then takes the result and shows it. Requests that come
// while a reload runs make one more reload after it, of the file as it is
// then.
#pragma once

#include <SupportDefs.h>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ChartModel.h"
#include "FactsSource.h"

class myLogfile;

class LogReload {
public:
	struct Result {
		std::unique_ptr<myLogfile> log;
		// Per slot, in slot order.
		std::vector<SlotContent> contents;
	};

	// path: the log file.
	explicit LogReload(std::string path);
	// Stops after the reload in hand and waits for the thread.
	~LogReload();
	LogReload(const LogReload&) = delete;
	LogReload& operator=(const LogReload&) = delete;

	// Asks for a reload; returns at once. shown: the boot facts the
	// program shows, read so far: the reload reads on from them, only what
	// was appended to the sidecar since, and from then on from its own.
	void Request(FactsRead shown = {});
	// Readable while a result waits to be taken (the program's loop
	// watches it: the loop's queue takes no messages from other threads).
	int Fd() const { return fReadyFd; }
	// The latest result not yet taken, older ones dropped; drains Fd().
	std::optional<Result> Take();

private:
	void Run();

	const std::string fPath;
	int fReadyFd = -1;
	std::mutex fLock;
	std::condition_variable fWake;
	bool fRequested = false;
	bool fStopping = false;
	std::optional<Result> fResult;
	FactsRead fFacts; // the latest read of the sidecar
	std::thread fThread;
};
