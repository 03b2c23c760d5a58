// The live reload's thread against a real log: one request gives one
// result, and the descriptor the loop watches is readable while a result
// waits and no longer once it is taken, so that the loop does not wake
// again and again for nothing.
#include <gtest/gtest.h>
#include <optional>
#include <poll.h>

#include "ChartSlots.h"
#include "LogReload.h"
#include "TempDir.h"
#include "myLogfile.h"

namespace {

const int32 kT = 946684800; // 2000-01-01 00:00:00 UTC

TEST(LiveReload, OneRequestGivesOneResultAndTakingItDrainsTheDescriptor)
{
	IsolatedEnvironment env;
	WriteBytes(env.LogPath(), LogBytes({{kT, 0}, {kT + 3600, 1}, {kT + 7200, 0}}));
	LogReload reload(env.LogPath());
	auto readable = [&](int milliseconds) {
		pollfd ready{reload.Fd(), POLLIN, 0};
		return poll(&ready, 1, milliseconds) == 1;
	};
	EXPECT_FALSE(readable(0)) << "nothing asked";
	reload.Request();
	ASSERT_TRUE(readable(60000));
	std::optional<LogReload::Result> result = reload.Take();
	ASSERT_TRUE(result.has_value());
	EXPECT_EQ(result->log->Entries(), 2);
	EXPECT_EQ(result->contents.size(), std::size(kChartSlots));
	EXPECT_FALSE(readable(0)) << "taken, yet still readable";
	// A reload of this log takes milliseconds: one that ran on unasked
	// would be ready well within this.
	EXPECT_FALSE(readable(500)) << "a second reload nobody asked for";
	EXPECT_FALSE(reload.Take().has_value());

	reload.Request();
	ASSERT_TRUE(readable(60000)) << "the next request";
	EXPECT_TRUE(reload.Take().has_value());
}

} // namespace
