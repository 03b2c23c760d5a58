/*
 * Shows text lines in a list and replaces them as the log or the time changes. Both updates end in
 * ShowLines: ShowLog brings lines already computed, while ShowPresent computes them from the log
 * that the constructor or the last ShowLog left in fLog.
 */
#include "SummaryWin.h"

#include <ListView.h>
#include <cstdio>
#include <ctime>

#include "ChartsAhead.h"
#include "KobboDefs.h"
#include "LogHistory.h"
#include "LogWin.h"
#include "SleepChoice.h"
#include "WindowSlots.h"

namespace {

std::vector<std::string> summary_lines(const myLogfile* log, int64 now)
{
	// Gives the computation an empty history to work from when there is no log.
	const LogHistory none(nullptr, 0, now);
	return ComputeViewerSlot(*SlotSpecOfKind(KIND_AVERAGE_UPTIME),
		log != nullptr ? LogHistory::Of(*log, now) : none)
		.lines;
}

} // namespace

SummaryWin::SummaryWin(BRect frame, myLogfile* log)
	: BWindow(frame, SlotSpecOfKind(KIND_AVERAGE_UPTIME)->title, B_TITLED_WINDOW, 0,
		B_CURRENT_WORKSPACE),
	  fLog(log)
{
	AddTextList(this, frame, [log](BListView* list) {
		// Lines computed in advance are used if there are any, and the output kept with them is
		// printed now; otherwise the lines are computed here.
		std::optional<ChartsAhead::Computed> ahead = ChartsAhead::Take(KIND_AVERAGE_UPTIME);
		if (ahead)
			std::fputs(ahead->printed.c_str(), stdout);
		const std::vector<std::string> lines
			= ahead ? std::move(ahead->lines) : summary_lines(log, time(nullptr));
		for (const std::string& line : lines)
			list->AddItem(new BStringItem(line.c_str(), 0, true));
	});
}

SummaryWin::~SummaryWin() = default;

bool SummaryWin::QuitRequested()
{
	PostWindowClosed(KIND_AVERAGE_UPTIME, Frame());
	return true;
}

void SummaryWin::ShowLog(const myLogfile* log, const SlotContent& content)
{
	fLog = log;
	ShowLines(content.lines);
}

void SummaryWin::ShowPresent(int64 now)
{
	ShowLines(summary_lines(fLog, now));
}

void SummaryWin::ShowLines(const std::vector<std::string>& lines)
{
	BListView* list = TextListOf(this);
	if (list == nullptr)
		return;
	// Items can be matched to lines by position only while the count is the same; otherwise the
	// list is built again. With equal counts, just the lines whose text differs are set and
	// redrawn.
	if (list->CountItems() != static_cast<int32>(lines.size())) {
		ReplaceTextList(this, [&lines](BListView* fresh) {
			for (const std::string& line : lines)
				fresh->AddItem(new BStringItem(line.c_str(), 0, true));
		});
		return;
	}
	for (int32 i = 0; i < list->CountItems(); i++) {
		auto* item = static_cast<BStringItem*>(list->ItemAt(i));
		if (item->Text() != lines[static_cast<size_t>(i)]) {
			item->SetText(lines[static_cast<size_t>(i)].c_str());
			list->InvalidateItem(i);
		}
	}
}
