#include "HtmlReport.h"

#include <algorithm>
#include <string_view>

#include "AwakeHistory.h"
#include "ColumnTips.h"
#include "KernelReport.h"
#include "TextReport.h"

namespace {

constexpr int32 kBarAreaHeight = 200;
constexpr int32 kCaptionHeight = 20;
// Above the bars: room for the tallest bar's value.
constexpr int32 kValueHeight = 14;
// What a character of the 11 px captions and values takes at most, and the
// room left between two captions.
constexpr int32 kCharacterWidth = 7;
constexpr int32 kCaptionGap = 8;
// The width of a column: wide for the profiles, narrow for timelines with a
// column per day or week, so that years stay a few screens wide.
constexpr int32 kChartPitch = 36;
constexpr int32 kTimelinePitch = 4;
// A timeline's dates stand at most this close.
constexpr int32 kDateSpacing = 84;

const char kPageStart[] = "<!DOCTYPE html>\n"
						  "<html lang=\"en\">\n"
						  "<head>\n"
						  "<meta charset=\"utf-8\">\n"
						  "<title>Uptime report</title>\n"
						  "<style>\n"
						  "body{font-family:sans-serif;margin:1.5em;color:#222}\n"
						  "table{border-collapse:collapse}\n"
						  "td{padding:2px 12px 2px 0}\n"
						  "figure{margin:1.5em 0;overflow-x:auto}\n"
						  "figcaption{font-weight:bold;margin-bottom:4px}\n"
						  "rect.bar{fill:#f00000}\n"
						  "rect.bar:hover{fill:#a00000}\n"
						  "text{font-size:11px;fill:#222}\n"
						  "</style>\n"
						  "</head>\n"
						  "<body>\n"
						  "<h1>Uptime report</h1>\n";

void append(std::string* out, std::initializer_list<std::string_view> pieces)
{
	for (const std::string_view piece : pieces)
		out->append(piece);
}

// HtmlEscaped(text), appended without a copy of its own.
void append_escaped(std::string* out, const std::string& text)
{
	// The characters between two that need an entity go in at once.
	size_t plain = 0;
	for (size_t i = 0; i < text.size(); i++) {
		const char* entity = nullptr;
		switch (text[i]) {
			case '&':
				entity = "&amp;";
				break;
			case '<':
				entity = "&lt;";
				break;
			case '>':
				entity = "&gt;";
				break;
			case '"':
				entity = "&quot;";
				break;
			case '\'':
				entity = "&#39;";
				break;
			default:
				continue;
		}
		out->append(text, plain, i - plain);
		*out += entity;
		plain = i + 1;
	}
	out->append(text, plain, std::string::npos);
}

void append_summary(std::string* out, const UptimeSummary& summary)
{
	*out += "<h2>Summary</h2>\n<table class=\"summary\">\n";
	for (const SummaryFigure& figure : SummaryFigures(summary))
		*out += "<tr><td>" + HtmlEscaped(figure.name) + "</td><td>" + HtmlEscaped(figure.value)
			+ "</td></tr>\n";
	*out += "</table>\n";
}

void append_chart(std::string* out, const WindowReading& chart)
{
	const bool timeline = chart.role == WindowRole::Timeline;
	const int32 count = static_cast<int32>(chart.columns.size());
	int32 largest = 1;
	size_t longestCaption = 0;
	for (const ColumnReading& column : chart.columns) {
		largest = std::max(largest, column.quantity);
		longestCaption = std::max(longestCaption, column.caption.size());
	}
	// A profile's columns are as wide as their longest caption needs, so
	// that no two captions touch.
	const int32 pitch = timeline
		? kTimelinePitch
		: std::max(kChartPitch, static_cast<int32>(longestCaption) * kCharacterWidth + kCaptionGap);
	const int32 width = std::max(count * pitch, 200);
	const int32 height = kValueHeight + kBarAreaHeight + kCaptionHeight;
	const std::string unit = HtmlEscaped(UnitText(chart));

	*out += "<figure>\n<figcaption>" + HtmlEscaped(chart.title) + " <small>(" + unit
		+ ")</small></figcaption>\n";
	*out += "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"chart\" width=\""
		+ std::to_string(width) + "\" height=\"" + std::to_string(height) + "\" viewBox=\"0 0 "
		+ std::to_string(width) + " " + std::to_string(height) + "\">\n";
	const int32 dateEvery = std::max(1, (kDateSpacing + pitch - 1) / pitch);
	for (int32 i = 0; i < count; i++) {
		const ColumnReading& column = chart.columns[static_cast<size_t>(i)];
		const int32 quantity = std::max(column.quantity, 0);
		const int32 barHeight = static_cast<int32>(int64(quantity) * kBarAreaHeight / largest);
		const int32 x = i * pitch;
		const int32 barWidth = timeline ? pitch : pitch - 6;
		const int32 barTop = kValueHeight + kBarAreaHeight - barHeight;
		// Appended piece by piece: a day timeline has thousands of columns.
		append(out,
			{"<rect class=\"bar\" x=\"", std::to_string(timeline ? x : x + 3), "\" y=\"",
				std::to_string(barTop), "\" width=\"", std::to_string(barWidth), "\" height=\"",
				std::to_string(barHeight), "\"><title>"});
		append_escaped(out, ColumnToolTip(chart, static_cast<size_t>(i)));
		*out += "</title></rect>\n";
		// The value above its bar, where it fits in the column.
		if (static_cast<int32>(column.label.size()) * kCharacterWidth <= pitch) {
			append(out,
				{"<text class=\"value\" x=\"", std::to_string(x + pitch / 2), "\" y=\"",
					std::to_string(barTop - 3), "\" text-anchor=\"middle\">"});
			append_escaped(out, column.label);
			*out += "</text>\n";
		}
		if (!timeline || i % dateEvery == 0) {
			append(out,
				{"<text x=\"", std::to_string(timeline ? x : x + pitch / 2), "\" y=\"",
					std::to_string(height - 5), "\"", timeline ? "" : " text-anchor=\"middle\"",
					">"});
			append_escaped(out, column.caption);
			*out += "</text>\n";
		}
	}
	*out += "</svg>\n</figure>\n";
}

} // namespace

std::string HtmlEscaped(const std::string& text)
{
	std::string escaped;
	escaped.reserve(text.size());
	append_escaped(&escaped, text);
	return escaped;
}

std::string HtmlReport(const UptimeSummary& summary, const std::vector<WindowReading>& windows,
	const std::vector<KernelRow>* kernels, bool awakeOnly)
{
	std::string out = kPageStart;
	append_summary(&out, summary);
	if (awakeOnly)
		out += std::string("<p class=\"mode\">") + HtmlEscaped(kAwakeOnlyText) + ".</p>\n";
	if (kernels != nullptr)
		out += KernelHtml(*kernels);
	for (const WindowReading& window : windows) {
		if (IsChart(window.role))
			append_chart(&out, window);
	}
	out += "</body>\n</html>\n";
	return out;
}
