// A window that follows the log while the viewer runs: it shows the log read
// again, and the present moving on between reloads.
#pragma once

#include <SupportDefs.h>

class myLogfile;
struct SlotContent;

class LiveWindow {
public:
	virtual ~LiveWindow() = default;

	// log: the log read again, which the window reads from now on (the one
	// before goes right after); content: its slot's, computed from log. The
	// window keeps its frame and scroll position.
	virtual void ShowLog(const myLogfile* log, const SlotContent& content) = 0;
	// The present moved on without a change to the log: what lasts up to
	// the present (the running run) shows now's length.
	virtual void ShowPresent(int64 now) { (void)now; }
};
