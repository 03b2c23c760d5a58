// The node monitor when the log changes again while the monitor handles
// what it heard, as a writer in another process may change it. This binary
// replaces stat() for the whole process: right after each of the monitor's
// looks at the log, the next change of a list is made.
#include <dlfcn.h>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "NodeMonitorSteps.h"
#include "TempDir.h"

namespace {

std::string gWatched;
std::vector<std::function<void()>> gAfterLooks;

} // namespace

extern "C" int stat(const char* path, struct stat* info)
{
	using Stat = int (*)(const char*, struct stat*);
	static const auto real = reinterpret_cast<Stat>(dlsym(RTLD_NEXT, "stat"));
	const int result = real(path, info);
	if (!gAfterLooks.empty() && gWatched == path) {
		const std::function<void()> change = std::move(gAfterLooks.front());
		gAfterLooks.erase(gAfterLooks.begin());
		change();
	}
	return result;
}

namespace {

using namespace node_monitor_steps;

void touch_both_times(const std::string& path)
{
	const timespec times[2] = {{1700000100, 0}, {1700000100, 0}};
	EXPECT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// An append heard, and while it is handled more changes come: alike
// changes in a row make one message with every field any of them changed,
// and a message of another kind between them keeps them apart, in order.
TEST(NodeMonitorRace, ChangesMadeWhileOthersAreHandledKeepTheirFieldsAndOrder)
{
	IsolatedEnvironment env;
	const std::string log = env.LogPath();
	const std::string fresh = env.Dir().File("fresh");
	struct Case {
		const char* name;
		std::vector<std::function<void()>> afterLooks;
		std::vector<std::string> heard;
	} cases[] = {
		{"a touch", {[&] { touch_both_times(log); }}, {"a stat size time"}},
		{"the log replaced by a rename, then the new log appended to",
			{[&] { ASSERT_EQ(rename(fresh.c_str(), log.c_str()), 0); }, [&] { append(log); }},
			{"a stat size time", "a moved", "a stat size time"}},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		make_file(log);
		make_file(fresh, 16);
		std::vector<std::string> journal;
		Listener listener("a", &journal);
		listener.fPath = log;
		ASSERT_EQ(watch_node(log.c_str(), B_WATCH_NAME | B_WATCH_STAT, &listener), B_OK);
		gWatched = log;
		StepApp app({{"an append",
						[&] {
							gAfterLooks = c.afterLooks;
							append(log);
						},
						c.heard.size()}},
			&journal);
		app.Run();
		gAfterLooks.clear();
		EXPECT_EQ(stop_watching(&listener), B_OK);
		EXPECT_EQ(journal, c.heard);
	}
}

} // namespace
