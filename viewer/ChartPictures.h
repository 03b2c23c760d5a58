// The report's pictures: each chart drawn alone under its title by the
// viewer's own chart view, at a size where every column shows without
// scrolling. A timeline too long for one picture is drawn in pages of
// consecutive columns.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ChartModel.h"

class BWindow;
class StatistikView;

// The columns one timeline picture holds at most: 20 pixels each, so that
// a picture stays within the largest picture side.
constexpr int32 kPageColumns = 800;

// One picture: a window, never shown, holding the title and the chart of
// columns [first, first + count) of chart.
class ChartPicture {
public:
	// width and height of 0 choose the size that fits the columns.
	ChartPicture(const WindowReading& chart, size_t first, size_t count, const std::string& title,
		int32 width, int32 height);
	~ChartPicture();
	ChartPicture(const ChartPicture&) = delete;
	ChartPicture& operator=(const ChartPicture&) = delete;

	BWindow* Window() const { return fWindow.get(); }
	StatistikView* Chart() const { return fChart; }

private:
	std::unique_ptr<BWindow> fWindow;
	StatistikView* fChart = nullptr;
};

// The pictures of chart: one, or a page per kPageColumns columns (with
// width given, per width / 20 columns) titled "endless day (2 of 3)".
struct PicturePage {
	size_t first;
	size_t count;
	std::string title;
	int32 page; // 0 when the chart has one picture
};
std::vector<PicturePage> PagesOf(const WindowReading& chart, int32 width);

// Takes one picture: the index of its chart, its page (PicturePage::page)
// and its PNG bytes. Answers why it could not take it, or an empty text.
using PictureSink
	= std::function<std::string(size_t chart, int32 page, const std::vector<uint8>& png)>;

// Draws every page of every chart, in order, into take. Answers why a
// picture could not be drawn or taken, or an empty text.
std::string DrawChartPictures(const std::vector<WindowReading>& charts, int32 width, int32 height,
	const PictureSink& take);
