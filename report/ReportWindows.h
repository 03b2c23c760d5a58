// The viewer's windows as the report needs them: built from the loaded log in
// slot order at their default frames, as the viewer builds them at start-up,
// and never shown.
#pragma once

#include <functional>
#include <vector>

#include "WindowReading.h"

class BWindow;
class myLogfile;

struct BuiltWindow {
	int32 slot;
	int32 kind;
	WindowRole role;
	BWindow* window;
};

// What the window of kind is to the report.
WindowRole RoleOfKind(int32 kind);

class ReportWindows {
public:
	// Builds the window of every slot whose role wanted accepts.
	ReportWindows(myLogfile* log, const std::function<bool(WindowRole role)>& wanted);
	// Deletes the windows.
	~ReportWindows();
	ReportWindows(const ReportWindows&) = delete;
	ReportWindows& operator=(const ReportWindows&) = delete;

	const std::vector<BuiltWindow>& Windows() const { return fWindows; }
	// What each window shows, in slot order.
	std::vector<WindowReading> Readings() const;

private:
	std::vector<BuiltWindow> fWindows;
};
