#include "ReportFormats.h"

#include <algorithm>

namespace {

std::string padded_right(const std::string& text, size_t width)
{
	return text + std::string(width - std::min(width, text.size()), ' ');
}

std::string padded_left(const std::string& text, size_t width)
{
	return std::string(width - std::min(width, text.size()), ' ') + text;
}

void append_chart(std::string* out, const WindowReading& chart)
{
	size_t captionWidth = 0;
	size_t quantityWidth = 0;
	size_t fractionWidth = 0;
	std::vector<std::string> fractions;
	for (const ColumnReading& column : chart.columns) {
		fractions.push_back(
			"(" + std::to_string(column.value) + " / " + std::to_string(column.divisor) + ")");
		captionWidth = std::max(captionWidth, column.caption.size());
		quantityWidth = std::max(quantityWidth, std::to_string(column.quantity).size());
		fractionWidth = std::max(fractionWidth, fractions.back().size());
	}
	*out += chart.title + "\n";
	for (size_t i = 0; i < chart.columns.size(); i++) {
		const ColumnReading& column = chart.columns[i];
		*out += "  " + padded_right(column.caption, captionWidth) + "  "
			+ padded_left(std::to_string(column.quantity), quantityWidth) + " "
			+ padded_right(fractions[i], fractionWidth) + "  " + column.label + "\n";
	}
}

void append_list(std::string* out, const WindowReading& log)
{
	*out += log.title + "\n";
	for (const std::string& line : log.lines)
		*out += "  " + line + "\n";
}

void append_row(std::string* out, std::initializer_list<std::string> fields)
{
	bool first = true;
	for (const std::string& field : fields) {
		if (!first)
			*out += ',';
		*out += CsvField(field);
		first = false;
	}
	*out += '\n';
}

} // namespace

std::string TextReport(const std::vector<WindowReading>& windows, bool withList)
{
	std::string out;
	for (const WindowReading& window : windows) {
		if (!window.isChart && !withList)
			continue;
		if (!out.empty())
			out += '\n';
		if (window.isChart)
			append_chart(&out, window);
		else
			append_list(&out, window);
	}
	return out;
}

std::string CsvReport(const std::vector<WindowReading>& windows, bool withList)
{
	std::string out;
	append_row(&out, {"chart", "column", "caption", "value", "divisor", "quantity", "label"});
	for (const WindowReading& window : windows) {
		if (window.isChart) {
			for (size_t i = 0; i < window.columns.size(); i++) {
				const ColumnReading& column = window.columns[i];
				append_row(&out, {window.title, std::to_string(i), column.caption,
					std::to_string(column.value), std::to_string(column.divisor),
					std::to_string(column.quantity), column.label});
			}
		} else if (withList) {
			for (size_t i = 0; i < window.lines.size(); i++)
				append_row(&out, {window.title, std::to_string(i), "", "", "", "", window.lines[i]});
		}
	}
	return out;
}

std::string CsvField(const std::string& field)
{
	if (field.find_first_of(",\"\r\n") == std::string::npos)
		return field;
	std::string quoted = "\"";
	for (char c : field) {
		if (c == '"')
			quoted += '"';
		quoted += c;
	}
	return quoted + "\"";
}

std::string FileNameOf(const std::string& title)
{
	std::string name;
	bool gap = false;
	for (unsigned char c : title) {
		const bool keep = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
		const bool upper = c >= 'A' && c <= 'Z';
		if (keep || upper) {
			if (gap && !name.empty())
				name += '-';
			name += upper ? static_cast<char>(c - 'A' + 'a') : static_cast<char>(c);
			gap = false;
		} else {
			gap = true;
		}
	}
	return name.empty() ? "window" : name;
}
