#include "SummaryWin.h"

#include <ListView.h>
#include <cstdio>
#include <ctime>

#include "ChartsAhead.h"
#include "KobboDefs.h"
#include "LogHistory.h"
#include "LogWin.h"
#include "WindowSlots.h"

SummaryWin::SummaryWin(BRect frame, myLogfile* log)
	: BWindow(frame, SlotSpecOfKind(KIND_AVERAGE_UPTIME)->title, B_TITLED_WINDOW, 0,
		B_CURRENT_WORKSPACE)
{
	AddTextList(this, frame, [log](BListView* list) {
		std::optional<ChartsAhead::Computed> ahead = ChartsAhead::Take(KIND_AVERAGE_UPTIME);
		if (ahead)
			std::fputs(ahead->printed.c_str(), stdout);
		const LogHistory none(nullptr, 0, time(nullptr));
		const std::vector<std::string> lines = ahead ? std::move(ahead->lines)
			: ComputeSlot(*SlotSpecOfKind(KIND_AVERAGE_UPTIME),
				log != nullptr ? LogHistory::Of(*log, time(nullptr)) : none).lines;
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
