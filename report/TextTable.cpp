/*
 * Puts the titles in front of the rows as a line like the others, measures each column over all
 * lines and then pads every cell to its column's width.
 */
#include "TextTable.h"

#include <algorithm>

std::string TextTable(const char* title, const std::vector<TextColumn>& columns,
	const std::vector<std::vector<std::string>>& rows)
{
	std::vector<std::vector<std::string>> table;
	table.emplace_back();
	for (const TextColumn& column : columns)
		table.back().push_back(column.title);
	table.insert(table.end(), rows.begin(), rows.end());
	std::vector<size_t> widths(columns.size(), 0);
	for (const auto& line : table) {
		// A row may not have more cells than there are columns, or this writes past widths.
		for (size_t i = 0; i < line.size(); i++)
			widths[i] = std::max(widths[i], line[i].size());
	}
	std::string out = std::string(title) + "\n";
	for (const auto& line : table) {
		std::string text = " ";
		for (size_t i = 0; i < line.size(); i++) {
			const std::string pad(widths[i] - line[i].size(), ' ');
			text += " " + (columns[i].left ? line[i] + pad : pad + line[i]);
			if (i + 1 < line.size())
				text += " ";
		}
		// Padding of a left aligned last column, or an empty last cell, would leave spaces at the
		// end.
		while (!text.empty() && text.back() == ' ')
			text.pop_back();
		out += text + "\n";
	}
	return out;
}
