/*
 * Turns a picture request into one JSON document and back, and a picture frame's header into a
 * line of text and back. Both directions of the request share their key names: reading_of demands
 * each key that reading_object writes, so a change to one needs the same change in the other.
 * While decoding, a bad field throws, and DecodePictureRequest turns the exception into its
 * answer.
 */
#include "PictureRequest.h"

#include <cstdio>
#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

// The largest picture a frame may announce: far above any chart's PNG, low
// enough that a damaged header cannot ask for an absurd allocation.
constexpr size_t kLargestPicture = size_t(1) << 30;

Json reading_object(const WindowReading& chart)
{
	Json columns = Json::array();
	for (const ColumnReading& column : chart.columns) {
		// Pairs that start with a string make a JSON object; the three bare numbers of the day
		// make an array.
		columns.push_back({{"caption", column.caption}, {"value", column.value},
			{"divisor", column.divisor}, {"quantity", column.quantity}, {"label", column.label},
			{"day", {column.day.year, column.day.month, column.day.day}}});
	}
	// The role travels as its number but the unit by name, so renumbering the roles changes the
	// format.
	return {{"slot", chart.slot}, {"kind", chart.kind}, {"role", static_cast<int>(chart.role)},
		{"title", chart.title}, {"unit", UnitName(chart.unit)}, {"display_mode", chart.displayMode},
		{"columns", std::move(columns)}};
}

WindowReading reading_of(const Json& object)
{
	WindowReading chart;
	chart.slot = object.at("slot").get<int32>();
	chart.kind = object.at("kind").get<int32>();
	const int role = object.at("role").get<int>();
	// Relies on Chart and Summary being the lowest and highest roles: one added outside them would
	// be refused here.
	if (role < static_cast<int>(WindowRole::Chart) || role > static_cast<int>(WindowRole::Summary))
		throw std::out_of_range("no window role " + std::to_string(role));
	chart.role = static_cast<WindowRole>(role);
	chart.title = object.at("title").get<std::string>();
	if (!UnitOfName(object.at("unit").get<std::string>(), &chart.unit))
		throw std::out_of_range("no unit " + object.at("unit").get<std::string>());
	chart.displayMode = object.at("display_mode").get<int32>();
	for (const Json& item : object.at("columns")) {
		ColumnReading column;
		column.caption = item.at("caption").get<std::string>();
		column.value = item.at("value").get<int32>();
		column.divisor = item.at("divisor").get<int32>();
		column.quantity = item.at("quantity").get<int32>();
		column.label = item.at("label").get<std::string>();
		const Json& day = item.at("day");
		// A day of fewer than three numbers makes at() throw.
		column.day = {day.at(0).get<int32>(), day.at(1).get<int32>(), day.at(2).get<int32>()};
		chart.columns.push_back(std::move(column));
	}
	return chart;
}

} // namespace

std::string EncodePictureRequest(const PictureRequest& request)
{
	Json charts = Json::array();
	for (const WindowReading& chart : request.charts)
		charts.push_back(reading_object(chart));
	const Json document
		= {{"width", request.width}, {"height", request.height}, {"charts", std::move(charts)}};
	// Bytes that are not UTF-8 become replacement characters; the default handler would throw
	// instead.
	return document.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string DecodePictureRequest(const std::string& text, PictureRequest* request)
{
	try {
		const Json document = Json::parse(text);
		// Filled apart from *request, which thus stays unchanged when any field fails.
		PictureRequest decoded;
		decoded.width = document.at("width").get<int32>();
		decoded.height = document.at("height").get<int32>();
		for (const Json& chart : document.at("charts"))
			decoded.charts.push_back(reading_of(chart));
		*request = std::move(decoded);
		return {};
	} catch (const Json::exception& error) {
		return std::string("not a picture request: ") + error.what();
	} catch (const std::out_of_range& error) {
		// Thrown by reading_of for a role or unit; the library's exceptions do not derive from
		// std::out_of_range, hence two handlers.
		return std::string("not a picture request: ") + error.what();
	}
}

std::string PictureFrameHeader(const PictureFrame& frame)
{
	return "picture " + std::to_string(frame.chart) + " " + std::to_string(frame.page) + " "
		+ std::to_string(frame.bytes) + "\n";
}

bool ParsePictureFrameHeader(const std::string& line, PictureFrame* frame)
{
	unsigned long long chart = 0;
	int page = 0;
	unsigned long long bytes = 0;
	int used = 0;
	// %n stores the characters read without counting towards the 3. "picture 2 0 512" gives used
	// 15, the line's size; with an "x" after it the size is 16 and the line is refused.
	if (std::sscanf(line.c_str(), "picture %llu %d %llu%n", &chart, &page, &bytes, &used) != 3
		|| static_cast<size_t>(used) != line.size() || page < 0 || bytes > kLargestPicture)
		return false;
	*frame = {static_cast<size_t>(chart), page, static_cast<size_t>(bytes)};
	return true;
}
