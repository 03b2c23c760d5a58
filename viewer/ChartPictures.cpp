/*
 * Draws charts as PNG pictures by laying each out in a window of its own and encoding that
 * window's image. DrawChartPictures splits each chart with PagesOf, builds a ChartPicture per page
 * and passes the bytes to the caller's sink. A timeline may span several pages, while other charts
 * stay on one. The width given steers both the paging and the window's size.
 */
#include "ChartPictures.h"

#include <Font.h>
#include <StringView.h>
#include <Window.h>
#include <WindowImage.h>
#include <algorithm>

#include "StatistikView.h"

namespace {

constexpr int32 kTitleHeight = 36;
constexpr float kTitleSize = 16;
constexpr int32 kDefaultHeight = 480;
constexpr int32 kLeastWidth = 640;
// Wide enough for a label such as "13:00" under each profile column.
constexpr int32 kProfilePitch = 48;
// The narrowest column the chart view lays out without scrolling.
constexpr int32 kTimelinePitch = 20;

// A profile of 24 columns gets 24 * 48 = 1152 pixels; one of 7 would get 336 and is raised to 640.
int32 fitting_width(const WindowReading& chart, size_t count)
{
	const int32 pitch = chart.role == WindowRole::Timeline ? kTimelinePitch : kProfilePitch;
	return std::max(kLeastWidth, static_cast<int32>(count) * pitch);
}

} // namespace

// Requires first + count to lie within the chart's columns, as PagesOf ensures; the loop below
// does not check it.
ChartPicture::ChartPicture(const WindowReading& chart, size_t first, size_t count,
	const std::string& title, int32 width, int32 height)
{
	// If either size is not positive, both are replaced.
	if (width <= 0 || height <= 0) {
		width = fitting_width(chart, count);
		height = kDefaultHeight;
	}
	const float right = static_cast<float>(width - 1);
	const float bottom = static_cast<float>(height - 1);
	fWindow = std::make_unique<BWindow>(BRect(0, 0, right, bottom), title.c_str(), B_TITLED_WINDOW,
		0, B_CURRENT_WORKSPACE);

	// The window owns the heading and the chart once they are added, so neither is deleted here.
	auto* heading = new BStringView(BRect(10, 4, right - 10, kTitleHeight - 4), "title",
		title.c_str(), B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP);
	BFont font(*be_bold_font);
	font.SetSize(kTitleSize);
	heading->SetFont(&font);
	fWindow->AddChild(heading);

	fChart = new StatistikView(BRect(0, kTitleHeight, right, bottom), chart.title.c_str(),
		static_cast<int32>(count), 1, B_FOLLOW_ALL);
	fChart->SetTextDisp(chart.displayMode);
	fWindow->AddChild(fChart);
	if (chart.role == WindowRole::Timeline)
		fChart->SetTextRotation(90.0f);
	if (count == 0)
		return;
	std::vector<uint32> values;
	std::vector<uint32> divisors;
	// These point into the reading's own strings, which must outlive the SetWerte call.
	std::vector<const char*> captions;
	for (size_t i = first; i < first + count; i++) {
		const ColumnReading& column = chart.columns[i];
		values.push_back(static_cast<uint32>(column.value));
		divisors.push_back(static_cast<uint32>(column.divisor));
		captions.push_back(column.caption.c_str());
	}
	fChart->SetWerte(values.data(), divisors.data(), captions.data());
}

ChartPicture::~ChartPicture() = default;

std::vector<PicturePage> PagesOf(const WindowReading& chart, int32 width)
{
	const size_t columns = chart.columns.size();
	size_t perPage = columns;
	// At least one column per page: a width of 10 gives 10 / 20 = 0, which would divide by zero
	// below.
	if (chart.role == WindowRole::Timeline)
		perPage = width > 0 ? static_cast<size_t>(std::max(1, width / kTimelinePitch))
							: static_cast<size_t>(kPageColumns);
	// Also catches a chart without columns, whose perPage may be 0. A single page has number 0 and
	// the plain title.
	if (columns <= perPage)
		return {{0, columns, chart.title, 0}};
	std::vector<PicturePage> pages;
	// Rounds up: 100 timeline columns at width 800 go 40 to a page, making 3 pages of 40, 40 and
	// 20.
	const size_t count = (columns + perPage - 1) / perPage;
	for (size_t page = 0; page < count; page++) {
		const size_t first = page * perPage;
		pages.push_back({first, std::min(perPage, columns - first),
			chart.title + " (" + std::to_string(page + 1) + " of " + std::to_string(count) + ")",
			static_cast<int32>(page + 1)});
	}
	return pages;
}

// Returns an empty string on success. The first failure, in drawing or from the sink, ends the run
// with its reason; pages already handed over stay with the sink.
std::string DrawChartPictures(const std::vector<WindowReading>& charts, int32 width, int32 height,
	const PictureSink& take)
{
	for (size_t index = 0; index < charts.size(); index++) {
		const WindowReading& chart = charts[index];
		for (const PicturePage& page : PagesOf(chart, width)) {
			// Lives for one page, so only one picture's window exists at a time.
			ChartPicture picture(chart, page.first, page.count, page.title, width, height);
			std::vector<uint8> png;
			if (kit::WindowImage(picture.Window()).EncodePNG(&png) != B_OK)
				return "cannot draw the picture of " + page.title;
			if (std::string reason = take(index, page.page, png); !reason.empty())
				return reason;
		}
	}
	return {};
}
