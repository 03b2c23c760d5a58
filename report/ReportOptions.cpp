/*
 * Turns the command line into a ReportOptions or a one-line reason why it cannot be used. The
 * option rows feed both getopt_long and the help text, while the format table says which options
 * go with which output. ParseOptions works in two passes: getopt_long first walks the arguments,
 * setting flags and keeping values as text, then the combinations are checked and the values
 * converted. The second pass therefore sees all options, wherever they stood. The first error ends
 * the parsing.
 */
#include "ReportOptions.h"

#include <getopt.h>

#include <charconv>
#include <ctime>
#include <map>
#include <vector>

#include "DateText.h"

#include "ReportFormats.h"

namespace {

const char kUsageHead[]
	= "Usage: uptraq-report [--summary | --csv | --json | --html FILE | --metrics]\n"
	  "                     [--list [--newest] [--last N]] [--timelines] [--kernels]\n"
	  "                     [--awake] [--top N] [--at DATE]\n"
	  "                     [--since DATE] [--until DATE]\n"
	  "                     [--png DIR [--size WxH]] [--log FILE]\n"
	  "Reports the uptime summary and what the viewer's charts and log window show,\n"
	  "without a display. By default: the summary and the profile charts as text.\n"
	  "\n";

// getopt_long's codes of the options without a short form.
enum OptionCode {
	// Starts above any character code, so that unknown_option can tell a short option's letter
	// from a long option's code. kHelp is a letter because -h exists too.
	kSummary = 256,
	kCsv,
	kJson,
	kHtml,
	kMetrics,
	kList,
	kTimelines,
	kKernels,
	kAwake,
	kTop,
	kAt,
	kNewest,
	kLast,
	kSince,
	kUntil,
	kPng,
	kSize,
	kLog,
	kVersion,
	kHelp = 'h',
};

// One option: its getopt_long code and name, the value it takes and its
// help. The help text and getopt_long's table are both made from these rows.
struct OptionRow {
	int code;
	const char* name; // without the leading "--"
	// The value's name in the help ("FILE"); null for an option without one.
	const char* value;
	// What the value is, said when it is missing or empty.
	const char* needs;
	// The help; a '\n' starts a further line.
	const char* help;
	// The flag it sets; null for the others.
	bool ReportOptions::*flag = nullptr;
};

// The help lists the options in this order. A row with a flag needs no further code to be parsed;
// one with a value must have needs set as well, which the error text appends, and ParseOptions has
// to fetch its value by code.
const OptionRow kRows[] = {
	{kSummary, "summary", nullptr, nullptr, "write the summary alone"},
	{kCsv, "csv", nullptr, nullptr, "write CSV: one row per chart column, with --list per run"},
	{kJson, "json", nullptr, nullptr,
		"write one JSON document: the summary and every chart,\nwith --list the runs"},
	{kHtml, "html", "FILE", "a file", "write FILE, one page with the summary and every chart"},
	{kMetrics, "metrics", nullptr, nullptr, "write the log's totals in the Prometheus text format"},
	{kList, "list", nullptr, nullptr, "add the runs (the text report: the log window's lines)",
		&ReportOptions::list},
	{kTimelines, "timelines", nullptr, nullptr,
		"add the day, week and month timelines to the text report", &ReportOptions::timelines},
	{kKernels, "kernels", nullptr, nullptr,
		"add a table by kernel release: boots, crashes, crash rate,\n"
		"average run, first and last boot (text, JSON, HTML)",
		&ReportOptions::kernels},
	{kAwake, "awake", nullptr, nullptr, "count sleep as off: the charts spread only the time awake",
		&ReportOptions::awake},
	{kTop, "top", "N", "a number",
		"add the N longest runs, ranked, with the running run's rank\n"
		"and the time it needs to pass the next (text, JSON)"},
	{kAt, "at", "DATE", "a date",
		"add what the machine did at DATE: running, asleep, off or\n"
		"unknown, with the run it was in (text, JSON)"},
	{kNewest, "newest", nullptr, nullptr, "list the runs newest first", &ReportOptions::newest},
	{kLast, "last", "N", "a number", "list only the last N runs"},
	{kSince, "since", "DATE", "a date",
		"report from DATE on: YYYY-MM-DD[THH:MM[:SS]] or\n"
		"DD.MM.YYYY[ HH:MM[:SS]],\n"
		"local time; runs crossing it are cut there"},
	{kUntil, "until", "DATE", "a date", "report up to DATE (a date alone: to the end of that day)"},
	{kPng, "png", "DIR", "a directory", "also draw each chart to DIR/<slot>-<name>.png"},
	{kSize, "size", "WxH", "a size such as 640x480",
		"draw at W x H pixels instead of a size fitting each chart"},
	{kLog, "log", "FILE", "a file", "read FILE instead of this machine's log"},
	{kHelp, "help", nullptr, nullptr, "show this help"},
	{kVersion, "version", nullptr, nullptr, "show the version"},
};

// The column where the help of each option starts.
constexpr size_t kHelpColumn = 18;

const OptionRow* row_of(int code)
{
	for (const OptionRow& row : kRows) {
		if (row.code == code)
			return &row;
	}
	return nullptr;
}

std::string long_name(const OptionRow& row)
{
	return std::string("--") + row.name;
}

std::string make_usage()
{
	std::string text = kUsageHead;
	for (const OptionRow& row : kRows) {
		std::string option = "  " + long_name(row);
		if (row.value != nullptr)
			option += std::string(" ") + row.value;
		// Pads to the help column: "  --csv" has 7 characters and gets 11 blanks. A text of 18 or
		// more would still get one blank, from the size() + 1.
		option.resize(std::max(option.size() + 1, kHelpColumn), ' ');
		text += option;
		// Copies the help line by line: end stops at a '\n' or at the terminator. After a '\n' the
		// next line is indented to the help column; at the terminator the break keeps help from
		// being moved past it.
		for (const char* help = row.help; *help != '\0';) {
			const char* end = help;
			while (*end != '\0' && *end != '\n')
				end++;
			text.append(help, end);
			text += "\n";
			if (*end == '\0')
				break;
			text.append(kHelpColumn, ' ');
			help = end + 1;
		}
	}
	return text;
}

std::vector<option> make_getopt_table()
{
	std::vector<option> table;
	// The null third member makes getopt_long return row.code instead of storing it somewhere.
	for (const OptionRow& row : kRows)
		table.push_back(
			{row.name, row.value != nullptr ? required_argument : no_argument, nullptr, row.code});
	// getopt_long finds the end of the table by a row of zeros.
	table.push_back({nullptr, 0, nullptr, 0});
	return table;
}

// The reason an argument getopt_long did not take is no option: unknown,
// the prefix of several, or given a value it does not take.
std::string unknown_option(const char* argument, int code)
{
	// For a short option the code is the letter itself: -x arrives as 120.
	if (code != 0 && code < kSummary)
		return std::string("unknown option '-") + char(code) + "'";
	// A code from 256 on belongs to a long option that getopt_long knew but refused, as with
	// --csv=1.
	if (const OptionRow* row = row_of(code); row != nullptr)
		return long_name(*row) + " takes no value";
	std::string_view given(argument);
	given = given.substr(0, given.find('='));
	std::string candidates;
	// "--=x" is cut to "--", which every name begins with; the length test keeps it from listing
	// them all.
	if (given.size() > 2) {
		for (const OptionRow& row : kRows) {
			if (long_name(row).compare(0, given.size(), given) == 0)
				candidates += (candidates.empty() ? "" : ", ") + long_name(row);
		}
	}
	// A comma means two names or more: "--s" collects "--summary, --since, --size".
	if (candidates.find(',') != std::string::npos)
		return "ambiguous option '" + std::string(given) + "': " + candidates;
	return std::string("unknown option '") + argument + "'";
}

// A whole decimal number from 1 to max, nothing else.
bool parse_whole(std::string_view text, int64 max, int32* number)
{
	if (text.empty() || text.front() < '0' || text.front() > '9')
		return false;
	int64 value = 0;
	auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
	// end must have reached the end of the text, so "12x" fails. The value is compared as an int64
	// before it is narrowed: 5000000000 is refused and not wrapped. This needs a max of at most
	// INT32_MAX. On failure number keeps its old value.
	if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > max)
		return false;
	*number = static_cast<int32>(value);
	return true;
}

bool parse_side(std::string_view text, int32* side)
{
	return parse_whole(text, kMaxImageSide, side);
}

// The value of a count option as a number; false with the reason in error.
bool parse_count(const char* option, const std::string& text, int32* count, std::string* error)
{
	if (parse_whole(text, INT32_MAX, count))
		return true;
	*error = std::string("bad ") + option + " '" + text + "': give a whole number from 1 on";
	return false;
}

const char kDateForms[] = "give YYYY-MM-DD[THH:MM[:SS]] or DD.MM.YYYY[ HH:MM[:SS]]";

} // namespace

bool ParseSize(const std::string& text, int32* width, int32* height)
{
	// Splits at the first x; in "640x480x2" the second side becomes "480x2", which parse_whole
	// refuses.
	const size_t x = text.find('x');
	if (x == std::string::npos)
		return false;
	int32 w = 0;
	int32 h = 0;
	std::string_view all(text);
	if (!parse_side(all.substr(0, x), &w) || !parse_side(all.substr(x + 1), &h))
		return false;
	// Two allowed sides can still be too much together: 16384x16384 is 268435456 pixels, while
	// 8192x4096 gives 33554432, just the limit. Width and height are written only after this test.
	if (int64(w) * h > kMaxImagePixels)
		return false;
	*width = w;
	*height = h;
	return true;
}

const char* UsageText()
{
	// Static, so that the pointer handed out stays valid after the return.
	static const std::string usage = make_usage();
	return usage.c_str();
}

ParsedOptions ParseOptions(int argc, const char* const* argv)
{
	static const std::vector<option> table = make_getopt_table();
	ParsedOptions parsed;
	ReportOptions& options = parsed.options;
	// The values given, by option code.
	std::map<int, std::string> values;
	std::vector<const FormatSpec*> chosen;
	// Sets the reason and returns a copy of parsed, so that a check can end the parsing in one
	// statement. The copy still holds the options set so far; callers have to ask Ok() first.
	auto fail = [&parsed](std::string error) {
		parsed.error = std::move(error);
		return parsed;
	};

	// Keeps getopt_long from printing messages of its own: the reason goes back in parsed.error.
	opterr = 0;
	optind = 0; // also resets getopt's state between calls
	// "+": the first argument that is no option ends the options, so that
	// getopt_long leaves argv as it is.
	char* const* arguments = const_cast<char* const*>(argv);
	// The ':' after the "+" makes a missing value come back as ':' instead of '?', with the
	// option's code in optopt.
	for (int code; (code = getopt_long(argc, arguments, "+:h", table.data(), nullptr)) != -1;) {
		if (code == '?')
			return fail(unknown_option(argv[optind - 1], optopt));
		const OptionRow* row = row_of(code == ':' ? optopt : code);
		if (row == nullptr)
			return fail(std::string("unknown option '") + argv[optind - 1] + "'");
		// An empty value, as in "--log=", counts as missing. The second pass relies on this: there
		// an empty text means that the option was not given.
		if (code == ':' || (row->value != nullptr && optarg[0] == '\0'))
			return fail(long_name(*row) + " needs " + row->needs);
		// Ends the parsing at once: arguments after --help or --version are not looked at, and the
		// checks below do not run.
		if (code == kHelp || code == kVersion) {
			(code == kHelp ? options.help : options.version) = true;
			return parsed;
		}
		if (row->flag != nullptr) {
			options.*row->flag = true;
			continue;
		}
		// A format that writes to standard output is noted here. One with a file, such as --html,
		// goes on to values, since its file name has to be kept.
		if (const FormatSpec* format = FormatOfOption(long_name(*row));
			format != nullptr && format->file == nullptr) {
			chosen.push_back(format);
			continue;
		}
		// emplace does not replace an earlier value, so a second --log is reported and not
		// silently preferred. Flags may be repeated.
		auto [given, added] = values.emplace(code, optarg);
		if (!added)
			return fail(long_name(*row) + " given twice");
	}
	if (optind < argc)
		return fail(std::string("unexpected argument '") + argv[optind] + "'");

	options.pngDirectory = values[kPng];
	options.logFile = values[kLog];
	options.htmlFile = values[kHtml];
	// operator[] adds an empty text for an option not given. The references stay valid while more
	// are added, because a std::map does not move its elements.
	const std::string& size = values[kSize];
	const std::string& since = values[kSince];
	const std::string& until = values[kUntil];
	const std::string& top = values[kTop];
	const std::string& at = values[kAt];
	const std::string& last = values[kLast];

	// Formats with a file join last, known by their file name being set, so "--html F --csv" is
	// reported as "--csv and --html".
	for (const FormatSpec& format : FormatTable()) {
		if (format.file != nullptr && !(options.*format.file).empty())
			chosen.push_back(&format);
	}
	// Compares the addresses of table rows, so giving --csv twice passes.
	for (const FormatSpec* other : chosen) {
		if (other != chosen.front())
			return fail(std::string(chosen.front()->option) + " and " + other->option
				+ " choose different outputs; give one");
	}
	const FormatSpec& format = chosen.empty() ? FormatSpecOf(ReportFormat::Text) : *chosen.front();
	const char* formatName = format.option != nullptr ? format.option : "the text report";
	// The options that depend on the format, each with the flag its format must have. With --csv,
	// takes is 1 + 4 + 16 = 21; --kernels needs 8, and 21 & 8 is 0, so it is refused.
	const struct {
		bool given;
		uint32 need;
		const char* option;
	} applies[] = {
		{options.list, kTakesList, "--list"},
		{options.timelines, kTakesTimelines, "--timelines"},
		{options.kernels, kTakesKernels, "--kernels"},
		{options.awake, kTakesAwake, "--awake"},
		{!top.empty(), kTakesTop, "--top"},
		{!at.empty(), kTakesAt, "--at"},
		{!since.empty(), kTakesRange, "--since"},
		{!until.empty(), kTakesRange, "--until"},
	};
	for (const auto& check : applies) {
		if (check.given && (format.takes & check.need) == 0)
			return fail(std::string(check.option) + " does not apply to " + formatName);
	}
	// These two depend on --list and not on the format; where the format takes no list, the loop
	// above has already refused --list itself.
	if ((options.newest || !last.empty()) && !options.list)
		return fail(
			std::string(options.newest ? "--newest" : "--last") + " applies to --list only");
	// parse_count has written the reason already, hence parsed is returned without fail.
	if (!top.empty() && !parse_count("--top", top, &options.top, &parsed.error))
		return parsed;
	if (!last.empty() && !parse_count("--last", last, &options.last, &parsed.error))
		return parsed;
	if (!at.empty()) {
		options.hasAt = ParseLocalTime(at, false, &options.at);
		if (!options.hasAt)
			return fail("bad --at '" + at + "': " + kDateForms);
	}
	if (!since.empty()) {
		options.hasSince = ParseLocalTime(since, false, &options.since);
		if (!options.hasSince)
			return fail("bad --since '" + since + "': " + kDateForms);
	}
	if (!until.empty()) {
		// The true sets this date apart from the others: a date alone means the end of that day,
		// as the help says.
		options.hasUntil = ParseLocalTime(until, true, &options.until);
		if (!options.hasUntil)
			return fail("bad --until '" + until + "': " + kDateForms);
	}
	// The range leaves out its end, so equal bounds would hold nothing.
	if (options.hasSince && options.hasUntil && options.since >= options.until)
		return fail("--since must come before --until");
	// Nothing is recorded before 1970 or after the present.
	if ((options.hasSince && options.since < 0) || (options.hasUntil && options.until < 0))
		return fail(std::string(options.hasSince && options.since < 0 ? "--since" : "--until")
			+ " lies before 1970, before anything a log can hold");
	// Only the start is held against the present; a later --until passes, since ReportLog::Load
	// draws it back to now. time() gives the real clock here as long as SetReportPresent has not
	// been called.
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
	// Set last, so after an error, --help or --version the format is still Text.
	options.format = format.format;
	return parsed;
}
