// The viewer's windows, one line each, in slot order: the order in which
// they open at start-up and in which the settings file holds their frames
// (so a new window is appended). This list is the one place that names the
// windows: the chart model expands it into its slot table (ChartSlots.h),
// which the report, the menu and the start read, and the viewer into the
// builders and menu items of its windows (viewer/WindowSlots.h).
//
// X(kind, its number, open message, its code, window class, title,
//   menu label (null: the title), shortcut, default frame, role, chart
//   (its descriptor, ChartDescriptors.h; null for a window of no chart),
//   place in the "Window" menu (tens: its group, between separators))
//
// A chart's line, its descriptor and its window class are all there is of
// it: no other code asks which chart it is.
//
// The kinds (ChartSlots.h) and the open messages (viewer/KobboDefs.h) are
// made from it too. A kind's number is its window's for good: 6 names none.
//
// The default frames step 20 down and to the right from slot to slot and
// are all 150 high.
#pragma once

#define UPTRAQ_WINDOW_LIST(X)                                                                      \
	X(KIND_HOURS_WEEK, 3, MSG_OPEN_HOURS_WEEK, 'ophw', StdWoWin, "hours per day (1 week)",         \
		nullptr, 'w', BRect(100, 100, 297, 250), Chart, &kHoursPerWeekdayChart, 21)                \
	X(KIND_HOURS_YEAR, 4, MSG_OPEN_HOURS_YEAR, 'ophy', StdMoWin, "hours per day (1 year)",         \
		nullptr, 'y', BRect(120, 120, 460, 270), Chart, &kHoursPerMonthChart, 22)                  \
	X(KIND_SHUTDOWN_REASONS, 1, MSG_OPEN_SHUTDOWN_REASONS, 'opsd', StdDownWin, "shutdown reasons", \
		nullptr, 's', BRect(140, 140, 340, 290), ShutdownReasons, &kShutdownReasonsChart, 32)      \
	X(KIND_MINUTES_DAY, 2, MSG_OPEN_MINUTES_DAY, 'opmh', StdDayWin, "minutes per hour (1 day)",    \
		nullptr, 'd', BRect(160, 160, 840, 310), Chart, &kMinutesPerHourChart, 20)                 \
	X(KIND_LOGFILE, 5, MSG_OPEN_LOGFILE, 'oplg', LogWin, "Logfile", "show logfile", 'l',           \
		BRect(180, 180, 800, 330), List, nullptr, 10)                                              \
	X(KIND_AVERAGE_RUNTIME, 7, MSG_OPEN_AVERAGE_RUNTIME, 'opar', AvRunWin, "average runtime",      \
		nullptr, 'r', BRect(200, 200, 700, 350), Chart, &kRunLengthsChart, 30)                     \
	X(KIND_ENDLESS_DAY, 8, MSG_OPEN_ENDLESS_DAY, 'oped', EndlDayWin, "endless day", nullptr, 'D',  \
		BRect(220, 220, 320, 370), Timeline, &kDayTimelineChart, 40)                               \
	X(KIND_ENDLESS_WEEK, 9, MSG_OPEN_ENDLESS_WEEK, 'opew', EndlWeekWin, "endless week", nullptr,   \
		'W', BRect(240, 240, 340, 390), Timeline, &kWeekTimelineChart, 41)                         \
	X(KIND_AVERAGE_UPTIME, 10, MSG_OPEN_AVERAGE_UPTIME, 'opau', SummaryWin, "average uptime",      \
		nullptr, 'u', BRect(260, 260, 560, 410), Summary, nullptr, 31)                             \
	X(KIND_ENDLESS_MONTH, 11, MSG_OPEN_ENDLESS_MONTH, 'opem', EndlMonthWin, "endless month",       \
		nullptr, 'M', BRect(280, 280, 380, 430), Timeline, &kMonthTimelineChart, 42)               \
	X(KIND_KERNEL_CRASHES, 12, MSG_OPEN_KERNEL_CRASHES, 'opkc', KernelWin, "crashes per kernel",   \
		nullptr, 'k', BRect(300, 300, 600, 450), Chart, &kKernelCrashesChart, 33)
