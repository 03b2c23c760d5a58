#include "WindowTiling.h"

#include <algorithm>
#include <cmath>

namespace {

struct Grid {
	int columns;
	int rows;
};

// The content size of a cell of width by height pixels.
float ContentWidth(float width, const kit::window_decoration& decoration)
{
	return width - decoration.left - decoration.right;
}

float ContentHeight(float height, const kit::window_decoration& decoration)
{
	return height - decoration.top - decoration.bottom;
}

// How readable the smallest window of the grid is: its content's width and
// height as parts of the readable size, the smaller one.
float Readability(Grid grid, float width, float height, const kit::window_decoration& decoration)
{
	const float cellWidth = std::floor(width / static_cast<float>(grid.columns));
	const float cellHeight = std::floor(height / static_cast<float>(grid.rows));
	return std::min(ContentWidth(cellWidth, decoration) / kReadableWidth,
		ContentHeight(cellHeight, decoration) / kReadableHeight);
}

// Of the grids with room for count windows and no empty row, the most
// readable; of equally readable ones, the one with fewer empty cells.
Grid ChooseGrid(int count, float width, float height, const kit::window_decoration& decoration)
{
	Grid best{count, 1};
	float bestReadability = Readability(best, width, height, decoration);
	for (int columns = count - 1; columns >= 1; columns--) {
		const Grid grid{columns, (count + columns - 1) / columns};
		const float readability = Readability(grid, width, height, decoration);
		const bool fewerEmpty = grid.columns * grid.rows < best.columns * best.rows;
		if (readability > bestReadability || (readability == bestReadability && fewerEmpty)) {
			best = grid;
			bestReadability = readability;
		}
	}
	return best;
}

// The first pixel of part index of span pixels cut into parts.
float Cut(float span, int index, int parts)
{
	return std::floor(span * static_cast<float>(index) / static_cast<float>(parts));
}

} // namespace

std::vector<BRect> TileWindows(int count, BRect area, kit::window_decoration decoration)
{
	std::vector<BRect> frames;
	if (count <= 0 || !area.IsValid())
		return frames;
	const float width = area.Width() + 1;
	const float height = area.Height() + 1;
	const Grid grid = ChooseGrid(count, width, height, decoration);
	for (int row = 0; row < grid.rows; row++) {
		const int inRow = std::min(grid.columns, count - row * grid.columns);
		const float top = area.top + Cut(height, row, grid.rows);
		const float bottom = area.top + Cut(height, row + 1, grid.rows) - 1;
		for (int column = 0; column < inRow; column++) {
			const float left = area.left + Cut(width, column, inRow);
			const float right = area.left + Cut(width, column + 1, inRow) - 1;
			BRect content(left + decoration.left, top + decoration.top, right - decoration.right,
				bottom - decoration.bottom);
			content.right = std::max(content.right, content.left);
			content.bottom = std::max(content.bottom, content.top);
			frames.push_back(content);
		}
	}
	return frames;
}
