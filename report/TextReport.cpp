/*
 * Writes charts, the run list and the summary as plain text. TextReport walks the windows in their
 * order and hands each chart to append_chart and the list window to append_list, both of which
 * write straight to the stream. The summary takes another way: SummaryFigures builds name and
 * value pairs, and SummaryText lays them out, so other formats can use the same figures.
 */
#include "TextReport.h"

#include <algorithm>
#include <cstdio>

#include "ChartLabels.h"
#include "DateText.h"
#include "EntryKind.h"
#include "FigureText.h"
#include "LogHistory.h"
#include "LogLines.h"
#include "LogRuns.h"
#include "ReportStream.h"
#include "RunFactsText.h"
#include "RunList.h"
#include "SummaryLines.h"

namespace {

// Charts with more columns than this are shown in two halves side by side.
constexpr size_t kOneColumnMost = 7;

std::string padded_right(const std::string& text, size_t width)
{
	// Text wider than the column is returned whole; without the min the unsigned subtraction would
	// wrap to a huge count of spaces.
	return text + std::string(width - std::min(width, text.size()), ' ');
}

std::string plural(int64 count, const char* one, const char* many)
{
	return std::to_string(count) + " " + (count == 1 ? one : many);
}

void append_chart(ReportStream& out, const WindowReading& chart)
{
	size_t captionWidth = 0;
	for (const ColumnReading& column : chart.columns)
		captionWidth = std::max(captionWidth, column.caption.size());
	const std::string unit = UnitText(chart);
	const bool seconds = SpreadsTime(chart.unit);
	// The lines are built before any is written, since the halves need their number and the width
	// of the left one.
	std::vector<std::string> lines;
	for (const ColumnReading& column : chart.columns) {
		std::string line = padded_right(column.caption, captionWidth) + "  ";
		// Time columns show the rounded label and the exact seconds beside it; counts need only
		// the quantity, with the singular name for 1.
		if (seconds)
			line += column.label + " " + unit + " (" + std::to_string(column.quantity) + " s)";
		else if (column.quantity == 1)
			line += std::string("1 ") + UnitNameOfOne(chart.unit);
		else
			line += std::to_string(column.quantity) + " " + unit;
		lines.push_back(line);
	}

	out << chart.title << "\n";
	const bool halves = lines.size() > kOneColumnMost && chart.role != WindowRole::Timeline;
	const size_t rows = halves ? (lines.size() + 1) / 2 : lines.size();
	size_t leftWidth = 0;
	for (size_t i = 0; i < rows; i++)
		leftWidth = std::max(leftWidth, lines[i].size());
	for (size_t i = 0; i < rows; i++) {
		std::string line = "  " + lines[i];
		// With an odd number of lines the last row has no right half, and lines[i + rows] would be
		// past the end.
		if (halves && i + rows < lines.size())
			line = "  " + padded_right(lines[i], leftWidth) + "    " + lines[i + rows];
		out << line << "\n";
	}
}

void append_list(ReportStream& out, const WindowReading& window, const RunList& list)
{
	out << window.title << "\n";
	// The line as the log window shows it, then how the run ended.
	char line[kLogLineSize + 16] = "  ";
	const LogHistory& log = list.log;
	for (const int32 n : list.entries) {
		// A stream that has failed ends the walk, so a long list is not formatted for nothing.
		if (out.Failed())
			break;
		// The log line goes behind the two spaces already in the buffer, and length counts them
		// too.
		size_t length = 2 + FormatLogLine(log, n, line + 2);
		line[length++] = ' ';
		const std::string_view kind = EntryKindName(KindOf(log, n));
		// copy adds no terminating null, so the text is bounded by length alone when it is
		// appended.
		kind.copy(line + length, kind.size());
		length += kind.size();
		out.Append(std::string_view(line, length));
		out << ListLineFacts(log, n) << "\n";
	}
}

} // namespace

std::string UnitText(const WindowReading& chart)
{
	// Counts have one name whatever the display mode; only time has a label unit that depends on
	// it, followed by the clock suffix.
	if (!SpreadsTime(chart.unit))
		return UnitName(chart.unit);
	return LabelUnit(chart.displayMode) + std::string(ClockSuffix(chart.unit));
}

std::vector<SummaryFigure> SummaryFigures(const UptimeSummary& summary)
{
	std::vector<SummaryFigure> figures;
	auto append_figure = [&figures](const char* name, const std::string& value) {
		figures.push_back({name, value});
	};
	append_figure("span",
		LocalTimeText(summary.spanStart) + " to " + LocalTimeText(summary.spanEnd) + " ("
			+ DurationText(summary.spanSeconds) + ")");
	// A recordedSince of 0 means there is nothing to say about the range's start, and the line is
	// left out.
	if (summary.recordedSince != 0)
		append_figure("recorded",
			"since " + LocalTimeText(summary.recordedSince)
				+ ", the log's first record: the range begins there");
	append_figure("boots",
		std::to_string(summary.boots) + " (" + plural(summary.shutdowns, "shutdown", "shutdowns")
			+ ", " + plural(summary.crashes, "crash", "crashes") + ")");
	append_figure("uptime",
		DurationText(summary.uptimeSeconds) + " (" + PercentText(summary.uptimePercent) + ")");
	append_figure("downtime",
		DurationText(summary.downtimeSeconds) + " (" + PercentText(summary.downtimePercent) + ")");
	append_figure("runs",
		std::to_string(summary.runs) + ", average " + DurationText(summary.averageRunSeconds)
			+ ", longest " + DurationText(summary.longestRunSeconds) + ", shortest "
			+ DurationText(summary.shortestRunSeconds));
	append_figure("downtimes",
		std::to_string(summary.downtimes) + ", average "
			+ DurationText(summary.averageDowntimeSeconds) + ", longest "
			+ DurationText(summary.longestDowntimeSeconds) + ", shortest "
			+ DurationText(summary.shortestDowntimeSeconds));
	append_figure("running",
		summary.running ? "since " + LocalTimeText(summary.runningStart) + " ("
				+ DurationText(summary.runningSeconds) + ")"
						: std::string("no"));
	// lastCrash is read only when a crash was counted, as otherwise it holds no time to show.
	append_figure("last crash",
		summary.crashes > 0 ? LocalTimeText(summary.lastCrash) : std::string("none"));
	AppendFactsFigures(summary, &figures);
	return figures;
}

std::string SummaryText(const UptimeSummary& summary)
{
	std::string out = "summary\n";
	// Names are padded to 12, so with the indent the values start in column 15: "span" gets 8
	// spaces, "last crash" 2.
	for (const SummaryFigure& figure : SummaryFigures(summary))
		out += "  " + padded_right(figure.name, 12) + figure.value + "\n";
	return out;
}

void TextReport(const std::vector<WindowReading>& windows, const RunList* list, ReportStream& out)
{
	bool first = true;
	for (const WindowReading& window : windows) {
		const bool chart = IsChart(window.role);
		// The list window is shown only when the caller gave a list; other windows that are not
		// charts are passed over.
		if (!chart && !(list != nullptr && window.role == WindowRole::List))
			continue;
		if (!first)
			out << "\n";
		// Cleared only for a section that is shown, so a skipped window leaves no empty line
		// behind.
		first = false;
		if (chart)
			append_chart(out, window);
		else
			append_list(out, window, *list);
	}
}
