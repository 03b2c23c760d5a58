// The viewer's windows, one line each, in slot order: the order in which
// they open at start-up and in which the settings file holds their frames
// (so a new window is appended). This list is the one place that names the
// windows: the chart model expands it into its slot table (ChartSlots.h),
// which the report, the menu and the start read, and the viewer into the
// builders and menu items of its windows (viewer/WindowSlots.h).
//
// X(kind, open message, window class, title, menu label (null: the title),
//   shortcut, default frame, column count (0: none, or counted),
//   display mode, counting function, compute function, role, unit,
//   place in the "Window" menu (tens: its group, between separators))
//
// The default frames step 20 down and to the right from slot to slot and
// are all 150 high. A timeline counts its columns from the log.
#pragma once

#define UPTRAQ_WINDOW_LIST(X) \
	X(KIND_HOURS_WEEK, MSG_OPEN_HOURS_WEEK, StdWoWin, "hours per day (1 week)", nullptr, 'w', \
		BRect(100, 100, 297, 250), 7, DISP_HOURS_MINUTES, nullptr, profile<WeekdayProfile>, \
		Chart, "seconds per day", 21) \
	X(KIND_HOURS_YEAR, MSG_OPEN_HOURS_YEAR, StdMoWin, "hours per day (1 year)", nullptr, 'y', \
		BRect(120, 120, 460, 270), 12, DISP_HOURS_MINUTES, nullptr, profile<MonthProfile>, \
		Chart, "seconds per day", 22) \
	X(KIND_SHUTDOWN_REASONS, MSG_OPEN_SHUTDOWN_REASONS, StdDownWin, "shutdown reasons", nullptr, \
		's', BRect(140, 140, 340, 290), kShutdownColumnCount, DISP_NUMBER, nullptr, \
		profile<ShutdownReasons>, ShutdownReasons, "runs", 32) \
	X(KIND_MINUTES_DAY, MSG_OPEN_MINUTES_DAY, StdDayWin, "minutes per hour (1 day)", nullptr, 'd', \
		BRect(160, 160, 840, 310), 24, DISP_MINUTES_SECONDS, nullptr, profile<HourProfile>, \
		Chart, "seconds per day", 20) \
	X(KIND_LOGFILE, MSG_OPEN_LOGFILE, LogWin, "Logfile", "show logfile", 'l', \
		BRect(180, 180, 800, 330), 0, DISP_NUMBER, nullptr, nullptr, List, "", 10) \
	X(KIND_AVERAGE_RUNTIME, MSG_OPEN_AVERAGE_RUNTIME, AvRunWin, "average runtime", nullptr, 'r', \
		BRect(200, 200, 700, 350), 12, DISP_NUMBER, nullptr, profile<RunLengths>, Chart, "runs", \
		30) \
	X(KIND_ENDLESS_DAY, MSG_OPEN_ENDLESS_DAY, EndlDayWin, "endless day", nullptr, 'D', \
		BRect(220, 220, 320, 370), 0, DISP_HOURS_MINUTES, DayColumnCount, DayTimeline, Timeline, \
		"seconds", 40) \
	X(KIND_ENDLESS_WEEK, MSG_OPEN_ENDLESS_WEEK, EndlWeekWin, "endless week", nullptr, 'W', \
		BRect(240, 240, 340, 390), 0, DISP_HOURS_MINUTES, WeekColumnCount, WeekTimeline, Timeline, \
		"seconds", 41) \
	X(KIND_AVERAGE_UPTIME, MSG_OPEN_AVERAGE_UPTIME, SummaryWin, "average uptime", nullptr, 'u', \
		BRect(260, 260, 560, 410), 0, DISP_NUMBER, nullptr, nullptr, Summary, "", 31) \
	X(KIND_ENDLESS_MONTH, MSG_OPEN_ENDLESS_MONTH, EndlMonthWin, "endless month", nullptr, 'M', \
		BRect(280, 280, 380, 430), 0, DISP_HOURS_MINUTES, MonthColumnCount, MonthTimeline, \
		Timeline, "seconds", 42)
