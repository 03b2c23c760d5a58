#include "ReportOptions.h"

#include <charconv>
#include <cstring>

namespace {

const char kUsage[] =
	"Usage: uptraq-report [--csv | --metrics] [--list] [--png DIR [--size WxH]]\n"
	"                     [--log FILE]\n"
	"Reports what the viewer's charts and log window show, without a display.\n"
	"\n"
	"  --list        add the log window's lines\n"
	"  --csv         write CSV: chart,column,caption,value,divisor,quantity,label\n"
	"  --metrics     write the log's totals in the Prometheus text format\n"
	"  --png DIR     also render each window to DIR/<slot>-<name>.png\n"
	"  --size WxH    render at W x H pixels instead of each default frame\n"
	"  --log FILE    read FILE instead of this machine's log\n"
	"  --help        show this help\n"
	"  --version     show the version\n";

// A whole decimal number from 1 to max, nothing else.
bool parse_side(std::string_view text, int32* side)
{
	if (text.empty() || text.front() < '0' || text.front() > '9')
		return false;
	int64 value = 0;
	auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
	if (error != std::errc() || end != text.data() + text.size() || value < 1
		|| value > kMaxImageSide)
		return false;
	*side = static_cast<int32>(value);
	return true;
}

struct ValueOption {
	const char* name;
	const char* what;  // said when the value is missing or empty
	std::string ReportOptions::*target;
};

} // namespace

bool ParseSize(const std::string& text, int32* width, int32* height)
{
	const size_t x = text.find('x');
	if (x == std::string::npos)
		return false;
	int32 w = 0;
	int32 h = 0;
	std::string_view all(text);
	if (!parse_side(all.substr(0, x), &w) || !parse_side(all.substr(x + 1), &h))
		return false;
	if (int64(w) * h > kMaxImagePixels)
		return false;
	*width = w;
	*height = h;
	return true;
}

const char* UsageText()
{
	return kUsage;
}

ParsedOptions ParseOptions(int argc, const char* const* argv)
{
	std::string size;
	const ValueOption valueOptions[] = {
		{"--png", "a directory", &ReportOptions::pngDirectory},
		{"--log", "a file", &ReportOptions::logFile},
		{"--size", "a size such as 640x480", nullptr},
	};

	ParsedOptions parsed;
	ReportOptions& options = parsed.options;
	bool csv = false;
	bool metrics = false;
	auto fail = [&parsed](std::string error) {
		parsed.error = std::move(error);
		return parsed;
	};

	for (int i = 1; i < argc; i++) {
		const std::string argument = argv[i];
		if (argument == "--help" || argument == "-h") {
			options.help = true;
			return parsed;
		}
		if (argument == "--version") {
			options.version = true;
			return parsed;
		}
		if (argument == "--list") {
			options.list = true;
			continue;
		}
		if (argument == "--csv") {
			csv = true;
			continue;
		}
		if (argument == "--metrics") {
			metrics = true;
			continue;
		}

		const ValueOption* option = nullptr;
		std::string value;
		bool hasValue = false;
		for (const ValueOption& candidate : valueOptions) {
			const size_t length = std::strlen(candidate.name);
			if (argument == candidate.name) {
				option = &candidate;
				if (i + 1 < argc) {
					value = argv[++i];
					hasValue = true;
				}
			} else if (argument.compare(0, length, candidate.name) == 0
				&& argument.size() > length && argument[length] == '=') {
				option = &candidate;
				value = argument.substr(length + 1);
				hasValue = true;
			}
			if (option != nullptr)
				break;
		}
		if (option == nullptr) {
			if (argument.size() > 1 && argument[0] == '-')
				return fail("unknown option '" + argument + "'");
			return fail("unexpected argument '" + argument + "'");
		}
		if (!hasValue || value.empty())
			return fail(std::string(option->name) + " needs " + option->what);
		std::string& target = option->target != nullptr ? options.*(option->target) : size;
		if (!target.empty())
			return fail(std::string(option->name) + " given twice");
		target = value;
	}

	if (csv && metrics)
		return fail("--csv and --metrics choose different outputs; give one");
	if (metrics && options.list)
		return fail("--list does not apply to --metrics");
	if (!size.empty()) {
		if (options.pngDirectory.empty())
			return fail("--size applies to --png only");
		if (!ParseSize(size, &options.width, &options.height))
			return fail("bad --size '" + size + "': give WIDTHxHEIGHT, each side 1 to "
				+ std::to_string(kMaxImageSide) + " pixels, at most "
				+ std::to_string(kMaxImagePixels) + " pixels in all");
	}
	options.format = csv ? ReportFormat::Csv : metrics ? ReportFormat::Metrics : ReportFormat::Text;
	return parsed;
}
