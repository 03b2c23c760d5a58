// A table for people: a title line, then the head and the rows, each column
// as wide as its widest cell, left or right aligned.
#pragma once

#include <string>
#include <vector>

struct TextColumn {
	const char* title;
	bool left;
};

// title, then a line of the columns' titles and one per row of cells (as
// many as columns), each indented by two spaces; no line ends in a space.
std::string TextTable(const char* title, const std::vector<TextColumn>& columns,
	const std::vector<std::vector<std::string>>& rows);
