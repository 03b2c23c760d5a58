// The report as one self-contained HTML page: the summary as a table and
// every chart as inline SVG, each bar with its caption and label as its
// tooltip. No script, style sheet, font or picture is loaded from elsewhere.
#pragma once

#include <string>
#include <vector>

#include "ChartModel.h"
#include "UptimeSummary.h"

struct KernelRow;

// With kernels, their table (KernelReport.h) after the summary; with
// awakeOnly, a note that the charts count the time awake only.
std::string HtmlReport(const UptimeSummary& summary, const std::vector<WindowReading>& windows,
	const std::vector<KernelRow>* kernels = nullptr, bool awakeOnly = false);

// text with &, <, >, " and ' as character references.
std::string HtmlEscaped(const std::string& text);
