// The command line: what each option sets, and the one-line reason for every
// command line that cannot be used.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "ReportOptions.h"

namespace {

// Puts a program name in front, as main receives it, so the first real argument is at index 1. The
// vector is gone when this returns, but the words in it are literals and last as long as the
// program.
ParsedOptions Parse(std::vector<const char*> arguments)
{
	arguments.insert(arguments.begin(), "uptraq-report");
	return ParseOptions(static_cast<int>(arguments.size()), arguments.data());
}

// A width of 0 means that no size was given. It cannot be mistaken for a real one, since ParseSize
// refuses a side of 0.
TEST(ReportOptions, NoArgumentsIsTheTextReportOfThisMachinesLog)
{
	ParsedOptions parsed = Parse({});
	ASSERT_TRUE(parsed.Ok()) << parsed.error;
	EXPECT_EQ(parsed.options.format, ReportFormat::Text);
	EXPECT_FALSE(parsed.options.list);
	EXPECT_TRUE(parsed.options.pngDirectory.empty());
	EXPECT_TRUE(parsed.options.logFile.empty());
	EXPECT_EQ(parsed.options.width, 0);
}

// The two command lines swap the ways of giving a value: --png takes the next word in the first
// and '=' in the second, --size and --log the other way round.
TEST(ReportOptions, EveryOptionSetsWhatItNames)
{
	ParsedOptions parsed
		= Parse({"--csv", "--list", "--png", "shots", "--size=640x480", "--log=other.log"});
	ASSERT_TRUE(parsed.Ok()) << parsed.error;
	EXPECT_EQ(parsed.options.format, ReportFormat::Csv);
	EXPECT_TRUE(parsed.options.list);
	EXPECT_EQ(parsed.options.pngDirectory, "shots");
	EXPECT_EQ(parsed.options.width, 640);
	EXPECT_EQ(parsed.options.height, 480);
	EXPECT_EQ(parsed.options.logFile, "other.log");

	parsed = Parse({"--metrics", "--png=d", "--size", "1x1", "--log", "x"});
	ASSERT_TRUE(parsed.Ok()) << parsed.error;
	EXPECT_EQ(parsed.options.format, ReportFormat::Metrics);
	EXPECT_EQ(parsed.options.pngDirectory, "d");
	EXPECT_EQ(parsed.options.logFile, "x");
}

// Reading stops at either option, so the unknown option or stray word behind it is never reported
// as an error.
TEST(ReportOptions, HelpAndVersionEndTheCommandLine)
{
	EXPECT_TRUE(Parse({"--help", "--bogus"}).options.help);
	EXPECT_TRUE(Parse({"-h"}).options.help);
	ParsedOptions version = Parse({"--version", "extra"});
	EXPECT_TRUE(version.Ok());
	EXPECT_TRUE(version.options.version);
}

// Each case is expected to fail for one reason only, so options that would bring a second
// complaint are avoided: the bad --last count comes with --list, without which --last itself would
// be refused. Add whatever a new case needs to get past the other checks.
TEST(ReportOptions, UnusableCommandLinesSayWhyInOneLine)
{
	struct Case {
		const char* name;
		std::vector<const char*> arguments;
		const char* error;
	} cases[] = {
		{"unknown long option", {"--bogus"}, "unknown option '--bogus'"},
		{"unknown short option", {"-x"}, "unknown option '-x'"},
		{"stray argument", {"file.log"}, "unexpected argument 'file.log'"},
		{"value option at the end", {"--log"}, "--log needs a file"},
		{"empty value", {"--png="}, "--png needs a directory"},
		{"empty value as next word", {"--log", ""}, "--log needs a file"},
		{"prefix of an option is no option", {"--pngx"}, "unknown option '--pngx'"},
		{"option given twice", {"--log", "a", "--log=b"}, "--log given twice"},
		{"two output formats", {"--csv", "--metrics"},
			"--csv and --metrics choose different outputs; give one"},
		{"list with metrics", {"--metrics", "--list"}, "--list does not apply to --metrics"},
		{"size without pictures", {"--size", "10x10"}, "--size applies to --png only"},
		{"a range that ends before it begins", {"--since", "2024-03-02", "--until", "2024-03-01"},
			"--since must come before --until"},
		{"a range in the future", {"--since", "2107-01-01"},
			"--since '2107-01-01' lies in the future: nothing is recorded there yet"},
		{"a range from before 1970", {"--since", "1969-12-01"},
			"--since lies before 1970, before anything a log can hold"},
		{"a range to before 1970", {"--until", "1969-12-01T00:00"},
			"--until lies before 1970, before anything a log can hold"},
		{"an abbreviation of several options", {"--s"},
			"ambiguous option '--s': --summary, --since, --size"},
		{"a value for an option without one", {"--list=yes"}, "--list takes no value"},
		{"an argument after the end of the options", {"--", "--list"},
			"unexpected argument '--list'"},
		{"an argument before an option", {"file.log", "--list"}, "unexpected argument 'file.log'"},
		{"newest without the list", {"--newest"}, "--newest applies to --list only"},
		{"last without the list", {"--last", "3"}, "--last applies to --list only"},
		{"a count of none", {"--top", "0"}, "bad --top '0': give a whole number from 1 on"},
		{"a count that is no number", {"--list", "--last", "3x"},
			"bad --last '3x': give a whole number from 1 on"},
		{"top where the format has no place for it", {"--csv", "--top", "3"},
			"--top does not apply to --csv"},
		{"a moment where the format has no place for it", {"--summary", "--at", "2024-03-01"},
			"--at does not apply to --summary"},
		{"a moment that is no date", {"--at", "noon"},
			"bad --at 'noon': give YYYY-MM-DD[THH:MM[:SS]] or DD.MM.YYYY[ HH:MM[:SS]]"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		ParsedOptions parsed = Parse(c.arguments);
		// The message is compared whole, so rewording one in the parser means changing its row
		// here. For "--s" that includes the order in which the matching options are listed.
		EXPECT_EQ(parsed.error, c.error);
		EXPECT_EQ(parsed.error.find('\n'), std::string::npos);
	}
}

TEST(ReportOptions, TakesTheGnuFormsOfOptions)
{
	// An unambiguous abbreviation, a value in the next word or after '=',
	// and flags in any order.
	ParsedOptions parsed
		= Parse({"--jso", "--li", "--aw", "--sin=2024-03-01", "--unt", "2024-03-02"});
	// An abbreviation has to fit one option only: "--sin" can only be --since, whereas "--si"
	// would fit --size as well. The reverse does not hold, as a word longer than the option, like
	// "--pngx", is unknown.
	ASSERT_TRUE(parsed.Ok()) << parsed.error;
	EXPECT_EQ(parsed.options.format, ReportFormat::Json);
	EXPECT_TRUE(parsed.options.list);
	EXPECT_TRUE(parsed.options.awake);
	EXPECT_TRUE(parsed.options.hasSince);
	EXPECT_TRUE(parsed.options.hasUntil);

	parsed = Parse(
		{"--json", "--top=3", "--at", "2024-03-01T12:00", "--list", "--newest", "--last", "5"});
	ASSERT_TRUE(parsed.Ok()) << parsed.error;
	// The numbers arrive converted, from '=' for --top and from the next word for --last. --newest
	// and --last are accepted here because --list is given too, although it stands between other
	// options.
	EXPECT_EQ(parsed.options.top, 3);
	EXPECT_TRUE(parsed.options.hasAt);
	EXPECT_TRUE(parsed.options.newest);
	EXPECT_EQ(parsed.options.last, 5);

	// Parsing twice in one process starts afresh.
	parsed = Parse({"--html", "page.html"});
	ASSERT_TRUE(parsed.Ok()) << parsed.error;
	EXPECT_EQ(parsed.options.format, ReportFormat::Html);
	EXPECT_EQ(parsed.options.htmlFile, "page.html");
	// The parse before this one had set the list, so a false here shows that nothing was carried
	// over.
	EXPECT_FALSE(parsed.options.list);
}

// Looks for pieces of the help rather than the whole text, so other lines may change freely. The
// blanks count: they hold the option names and their descriptions in two columns, and the piece
// that begins with a line break checks that a continued description is indented to the second.
TEST(ReportOptions, TheHelpNamesEveryOptionWithItsValue)
{
	const std::string usage = UsageText();
	for (const char* line : {"  --summary       write the summary alone\n",
			 "  --html FILE     write FILE, one page", "  --since DATE    report from DATE on",
			 "\n                  local time; runs crossing it are cut there\n",
			 "  --size WxH      draw at W x H pixels", "  --version       show the version\n"})
		EXPECT_NE(usage.find(line), std::string::npos) << line;
}

// Two limits apply, one to each side and one to the area. 16384 x 2048 = 33554432 pixels passes
// and one more row, 33570816, does not, though both sides are then within their own limit. Signs,
// blanks, a capital X and a third side are refused, not skipped over.
TEST(ReportOptions, SizeIsTwoWholeSidesWithinTheLimits)
{
	struct Case {
		const char* text;
		bool ok;
		int32 width;
		int32 height;
	} cases[] = {
		{"640x480", true, 640, 480}, {"1x1", true, 1, 1}, {"16384x2048", true, 16384, 2048},
		{"16385x1", false, 0, 0},    // a side over the limit
		{"16384x2049", false, 0, 0}, // the area over the limit
		{"0x10", false, 0, 0}, {"10x0", false, 0, 0}, {"-5x10", false, 0, 0},
		{"+5x10", false, 0, 0}, {"10x", false, 0, 0}, {"x10", false, 0, 0}, {"10", false, 0, 0},
		{"10x10x10", false, 0, 0}, {"10X10", false, 0, 0}, {" 10x10", false, 0, 0},
		{"10x10 ", false, 0, 0}, {"99999999999999999999x1", false, 0, 0}, // overflows any integer
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.text);
		// Both start at 0 so that a refused size can be seen to leave no half-read result: "10x"
		// must not leave a width of 10 behind.
		int32 width = 0;
		int32 height = 0;
		EXPECT_EQ(ParseSize(c.text, &width, &height), c.ok);
		EXPECT_EQ(width, c.width);
		EXPECT_EQ(height, c.height);
	}
}

// Only the start of the message is compared, up to the colon, which leaves the advice after it
// free to change. --png is given because --size without it is an error of its own.
TEST(ReportOptions, ABadSizeIsReportedWithTheValueGiven)
{
	ParsedOptions parsed = Parse({"--png", "d", "--size", "big"});
	EXPECT_EQ(parsed.error.rfind("bad --size 'big': ", 0), 0u) << parsed.error;
}

} // namespace
