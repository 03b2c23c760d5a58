// Single launch per display and instance, with real processes: a second
// start for the same display and log hands off to the running copy and
// says so; any other start runs on its own.
#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "LaunchLock.h"
#include "Process.h"
#include "TempDir.h"

namespace {

// A file that can't be opened reads as an empty string, so a journal not made yet counts zero
// lines and can be polled from the start.
std::string text_of(const std::string& path)
{
	std::ifstream file(path);
	std::stringstream text;
	text << file.rdbuf();
	return text.str();
}

// Only whole lines count: "ready" is not found inside a longer line.
size_t count_lines(const std::string& path, const std::string& line)
{
	std::istringstream lines(text_of(path));
	size_t count = 0;
	for (std::string read; std::getline(lines, read);)
		count += read == line;
	return count;
}

// The launch program, its standard error written to err.
std::vector<std::string> launch(const std::string& instance, const std::string& journal,
	const std::string& err)
{
	// The shell replaces itself by exec, so Signal() and Wait() act on the launch program and not
	// on a shell around it. The quotes keep an empty instance as an argument of its own; without
	// them the program would see too few arguments and return 2.
	return {"-c", "exec \"$0\" \"$1\" \"$2\" 2>\"$3\"", LAUNCH_PROGRAM, instance, journal, err};
}

TEST(SingleLaunch, ASecondStartForTheSameDisplayAndLogHandsOffAndAnyOtherRunsOnItsOwn)
{
	IsolatedEnvironment env;
	const std::string log = env.LogPath();
	WriteBytes(log, {});
	const std::string firstJournal = env.Dir().File("first");
	ChildProcess first("/bin/sh", {"DISPLAY=:5", "WAYLAND_DISPLAY="},
		launch(log, firstJournal, env.Dir().File("first.err")));
	// The first copy must be running before any other starts, or a later one could become the copy
	// that others hand off to.
	ASSERT_TRUE(WaitFor([&] { return count_lines(firstJournal, "ready") == 1; }));

	struct Case {
		const char* name;
		const char* display;
		const char* wayland;
		std::string instance;
		bool handsOff;
	} cases[] = {
		{"the same display and log", ":5", "", log, true},
		{"the same display, named with its screen", ":5.0", "", log, true},
		{"the same log by another path", ":5", "", env.Dir().Path() + "/./Uptraq.log", true},
		{"another display", ":6", "", log, false},
		{"a Wayland display as well", ":5", "wayland-1", log, false},
		{"another log", ":5", "", env.Dir().File("other.log"), false},
		{"no log", ":5", "", "", false},
		{"no display", "", "", log, false},
	};
	// The first journal is never cleared, so the count runs on over the rows: 1, 2, then 3
	// "activated" lines.
	size_t handOffs = 0;
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		const std::string journal = env.Dir().File("second");
		const std::string err = env.Dir().File("second.err");
		// The program appends to its journal, so a "ready" from an earlier row would pass for this
		// one's. The error file needs no removal, as the shell's redirection empties it.
		std::remove(journal.c_str());
		ChildProcess second("/bin/sh",
			{std::string("DISPLAY=") + c.display, std::string("WAYLAND_DISPLAY=") + c.wayland},
			launch(c.instance, journal, err));
		if (c.handsOff) {
			EXPECT_EQ(second.Wait(), 0);
			handOffs++;
			EXPECT_TRUE(WaitFor([&] { return count_lines(firstJournal, "activated") == handOffs; }))
				<< "the running copy heard of the start";
			// The text is the same for ":5.0" and for the "/./" path: both are reported in their
			// plain form.
			EXPECT_EQ(text_of(err),
				"kit_launch_program: already running on DISPLAY=:5 for "
					+ kit::LaunchLock::InstancePath(log.c_str())
					+ "; that copy brings its windows to the front\n");
			EXPECT_FALSE(FileExists(journal)) << "the second start ran no loop";
		} else {
			EXPECT_TRUE(WaitFor([&] { return count_lines(journal, "ready") == 1; }))
				<< "it runs on its own";
			EXPECT_EQ(text_of(err), "");
			// Ended before the next row, which uses the same journal and error file.
			second.Signal(SIGTERM);
			EXPECT_EQ(second.Wait(), 0);
		}
	}
	first.Signal(SIGTERM);
	EXPECT_EQ(first.Wait(), 0);
	// Counted after the first copy has exited, when it can add no more lines.
	EXPECT_EQ(count_lines(firstJournal, "activated"), handOffs) << "only hand-offs reached it";
	EXPECT_EQ(text_of(env.Dir().File("first.err")), "");
}

TEST(SingleLaunch, TheDisplayIsNamedOnceWhateverItsScreen)
{
	struct Case {
		const char* x11;
		const char* wayland;
		const char* name;
	} cases[] = {
		{":0", nullptr, "DISPLAY=:0"},
		{":0.1", nullptr, "DISPLAY=:0"},
		{"host.example:10.0", nullptr, "DISPLAY=host.example:10"},
		{"host.example:10", nullptr, "DISPLAY=host.example:10"},
		{":0.", nullptr, "DISPLAY=:0."},
		{nullptr, "wayland-0", "WAYLAND_DISPLAY=wayland-0"},
		{":1", "wayland-0", "WAYLAND_DISPLAY=wayland-0 DISPLAY=:1"},
		{"", "", "no display"},
		{nullptr, nullptr, "no display"},
	};
	for (const Case& c : cases) {
		// A screen is cut only if digits follow the last dot: ":0.1" gives ":0", while ":0." and
		// the dot in "host.example:10" stay.
		EXPECT_EQ(kit::LaunchLock::DisplayName(c.x11, c.wayland), c.name)
			<< (c.x11 != nullptr ? c.x11 : "(unset)");
	}
}

} // namespace
