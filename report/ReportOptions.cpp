/*
 * Turns the command line into ReportOptions or the text of the first error found. One pass over
 * the arguments sets flags and collects values as text; then the output format is settled, the
 * other options are checked against what that format takes, and finally dates and size are parsed.
 * Because these checks wait for the whole line, options may come in any order. The formats come
 * from FormatTable, so a new row there is recognised here without a change to the loop.
 */
#include "ReportOptions.h"

#include <charconv>
#include <ctime>
#include <cstring>
#include <vector>

#include "TimeText.h"

#include "ReportFormats.h"

namespace {

const char kUsage[] =
	"Usage: uptraq-report [--summary | --csv | --json | --html FILE | --metrics]\n"
	"                     [--list] [--timelines] [--kernels] [--awake]\n"
	"                     [--since DATE] [--until DATE]\n"
	"                     [--png DIR [--size WxH]] [--log FILE]\n"
	"Reports the uptime summary and what the viewer's charts and log window show,\n"
	"without a display. By default: the summary and the profile charts as text.\n"
	"\n"
	"  --summary       write the summary alone\n"
	"  --csv           write CSV: one row per chart column, with --list per run\n"
	"  --json          write one JSON document: the summary and every chart,\n"
	"                  with --list the runs\n"
	"  --html FILE     write FILE, one page with the summary and every chart\n"
	"  --metrics       write the log's totals in the Prometheus text format\n"
	"  --list          add the runs (the text report: the log window's lines)\n"
	"  --timelines     add the day, week and month timelines to the text report\n"
	"  --kernels       add a table by kernel release: boots, crashes, crash rate,\n"
	"                  average run, first and last boot (text, JSON, HTML)\n"
	"  --awake         count sleep as off: the charts spread only the time awake\n"
	"  --since DATE    report from DATE on: YYYY-MM-DD or YYYY-MM-DDTHH:MM[:SS],\n"
	"                  local time; runs crossing it are cut there\n"
	"  --until DATE    report up to DATE (a date alone: to the end of that day)\n"
	"  --png DIR       also draw each chart to DIR/<slot>-<name>.png\n"
	"  --size WxH      draw at W x H pixels instead of a size fitting each chart\n"
	"  --log FILE      read FILE instead of this machine's log\n"
	"  --help          show this help\n"
	"  --version       show the version\n";

// A whole decimal number from 1 to max, nothing else.
bool parse_side(std::string_view text, int32* side)
{
	// from_chars would take a leading minus sign, and front() needs a character to look at.
	if (text.empty() || text.front() < '0' || text.front() > '9')
		return false;
	// Wider than the result, so that a number above kMaxImageSide is compared as it is; one too
	// big even for int64 comes back as an error.
	int64 value = 0;
	auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
	if (error != std::errc() || end != text.data() + text.size() || value < 1
		|| value > kMaxImageSide)
		return false;
	*side = static_cast<int32>(value);
	return true;
}

// An option that takes a value. An empty target means not given yet.
struct ValueOption {
	const char* name;
	const char* what;  // said when the value is missing or empty
	std::string* target;
};

const char kDateForms[] = "give YYYY-MM-DD or YYYY-MM-DDTHH:MM[:SS]";

} // namespace

// Splits at the first 'x': "640x480" gives 640 and 480, while "640x480x2" fails because "480x2" is
// not a whole number. width and height are set only on success.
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
	// Multiplied as int64, so the product of two sides cannot overflow int32.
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
	ParsedOptions parsed;
	ReportOptions& options = parsed.options;
	// Kept as text until the loop is over, so that empty can mean not given.
	std::string size;
	std::string since;
	std::string until;
	std::vector<ValueOption> valueOptions = {
		{"--png", "a directory", &options.pngDirectory},
		{"--log", "a file", &options.logFile},
		{"--size", "a size such as 640x480", &size},
		{"--since", "a date", &since},
		{"--until", "a date", &until},
	};
	// A format that writes a file, such as --html, takes the file's name as a value; the pointer
	// to member picks the string in options that receives it.
	for (const FormatSpec& format : FormatTable()) {
		if (format.file != nullptr)
			valueOptions.push_back({format.option, "a file", &(options.*format.file)});
	}
	std::vector<const FormatSpec*> chosen;
	auto fail = [&parsed](std::string error) {
		parsed.error = std::move(error);
		return parsed;
	};

	for (int i = 1; i < argc; i++) {
		const std::string argument = argv[i];
		// Help and version end the parse at once: whatever follows them goes unchecked.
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
		if (argument == "--timelines") {
			options.timelines = true;
			continue;
		}
		if (argument == "--kernels" || argument == "--awake") {
			(argument == "--kernels" ? options.kernels : options.awake) = true;
			continue;
		}
		// Formats with a file fall through to the value options and join chosen after the loop.
		if (const FormatSpec* format = FormatOfOption(argument); format != nullptr
			&& format->file == nullptr) {
			chosen.push_back(format);
			continue;
		}

		const ValueOption* option = nullptr;
		std::string value;
		bool hasValue = false;
		for (const ValueOption& candidate : valueOptions) {
			const size_t length = std::strlen(candidate.name);
			if (argument == candidate.name) {
				option = &candidate;
				// Moves i past the value, so the loop does not read it as an argument of its own.
				if (i + 1 < argc) {
					value = argv[++i];
					hasValue = true;
				}
			} else if (argument.compare(0, length, candidate.name) == 0
				&& argument.size() > length && argument[length] == '=') {
				// In "--log=x" the name is 5 long, the '=' sits at index 5 and the value starts at
				// 6. Asking for the '=' keeps "--logs" from matching.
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
		std::string& target = *option->target;
		// Empty values were refused above, so a target that holds text was set by an earlier use.
		if (!target.empty())
			return fail(std::string(option->name) + " given twice");
		target = value;
	}

	// These join after the formats without a file, so "--html p --csv" is reported as "--csv and
	// --html".
	for (const FormatSpec& format : FormatTable()) {
		if (format.file != nullptr && !(options.*format.file).empty())
			chosen.push_back(&format);
	}
	for (const FormatSpec* other : chosen) {
		// Rows are compared by address, so --csv given twice passes while --csv with --json fails.
		if (other != chosen.front())
			return fail(std::string(chosen.front()->option) + " and " + other->option
				+ " choose different outputs; give one");
	}
	const FormatSpec& format = chosen.empty() ? FormatSpecOf(ReportFormat::Text) : *chosen.front();
	const char* formatName = format.option != nullptr ? format.option : "the text report";
	const struct {
		bool given;
		uint32 need;
		const char* option;
	} applies[] = {
		{options.list, kTakesList, "--list"},
		{options.timelines, kTakesTimelines, "--timelines"},
		{options.kernels, kTakesKernels, "--kernels"},
		{options.awake, kTakesAwake, "--awake"},
		{!since.empty(), kTakesRange, "--since"},
		{!until.empty(), kTakesRange, "--until"},
	};
	for (const auto& check : applies) {
		// For --timelines with --csv, takes is 1 + 4 + 16 = 21 and 21 & 2 is 0, so the option is
		// refused.
		if (check.given && (format.takes & check.need) == 0)
			return fail(std::string(check.option) + " does not apply to " + formatName);
	}
	if (!since.empty()) {
		options.hasSince = ParseLocalTime(since, false, &options.since);
		if (!options.hasSince)
			return fail("bad --since '" + since + "': " + kDateForms);
	}
	if (!until.empty()) {
		options.hasUntil = ParseLocalTime(until, true, &options.until);
		if (!options.hasUntil)
			return fail("bad --until '" + until + "': " + kDateForms);
	}
	// Equal bounds are refused too: the range leaves out its end and would hold nothing.
	if (options.hasSince && options.hasUntil && options.since >= options.until)
		return fail("--since must come before --until");
	// Nothing is recorded before 1970 or after the present.
	if ((options.hasSince && options.since < 0) || (options.hasUntil && options.until < 0))
		return fail(std::string(options.hasSince && options.since < 0 ? "--since" : "--until")
			+ " lies before 1970, before anything a log can hold");
	// A future --until gets no such check, as ReportLog::Load lowers it to the present.
	if (options.hasSince && options.since > static_cast<int64>(time(nullptr)))
		return fail("--since '" + since + "' lies in the future: nothing is recorded there yet");
	if (!size.empty()) {
		if (options.pngDirectory.empty())
			return fail("--size applies to --png only");
		if (!ParseSize(size, &options.width, &options.height))
			return fail("bad --size '" + size + "': give WIDTHxHEIGHT, each side 1 to "
				+ std::to_string(kMaxImageSide) + " pixels, at most "
				+ std::to_string(kMaxImagePixels) + " pixels in all");
	}
	options.format = format.format;
	return parsed;
}
