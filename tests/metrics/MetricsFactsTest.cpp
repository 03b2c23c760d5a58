// The figures of the boot facts beside the log: the time asleep and the
// running boot's kernel and boot id, whose label values are escaped.
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "Metrics.h"
#include "TempDir.h"
#include "myLogfile.h"

namespace {

const int32 kT = 946684800;  // 2000-01-01 00:00:00 UTC

class FactsFigures : public testing::Test {
protected:
	LogMetrics Of(const std::string& facts)
	{
		// A finished boot that slept 600 s, then the running one, which
		// slept 60 s so far.
		WriteBytes(env.LogPath(), LogBytes({{kT, 0}, {kT + 3600, 1}, {kT + 7200, 0}}));
		if (!facts.empty())
			WriteBytes(env.Dir().File("Uptraq.facts"),
				std::vector<uint8>(facts.begin(), facts.end()));
		log = std::make_unique<myLogfile>();
		log->LoadToRam();
		return MetricsOf(*log, kT + 9000);
	}

	static std::string Sleep(int64 boot, int64 asleep, int64 awake)
	{
		return "{\"boot\":" + std::to_string(boot) + ",\"asleep\":" + std::to_string(asleep)
			+ ",\"awake\":" + std::to_string(awake) + "}\n";
	}

	IsolatedEnvironment env;
	std::unique_ptr<myLogfile> log;
};

TEST_F(FactsFigures, GiveTheTimeAsleepAndTheRunningBootsKernelAndBootId)
{
	const std::string facts = Sleep(kT, kT + 100, kT + 700) + Sleep(kT + 7200, kT + 8000, kT + 8060)
		+ "{\"boot\":" + std::to_string(kT + 7200)
		+ ",\"boot_id\":\"0b1d\",\"kernel\":\"6.1.0-\\\\x\\\"y\\\"\\nz\"}\n";
	const LogMetrics metrics = Of(facts);
	EXPECT_EQ(metrics.asleepSeconds, 660);
	const std::string text = MetricsText(metrics);
	EXPECT_NE(text.find("# TYPE uptraq_asleep_seconds_total counter\n"
						"uptraq_asleep_seconds_total 660\n"), std::string::npos) << text;
	EXPECT_NE(text.find("# TYPE uptraq_boot_info gauge\n"
						"uptraq_boot_info{kernel=\"6.1.0-\\\\x\\\"y\\\"\\nz\",boot_id=\"0b1d\"} 1\n"),
		std::string::npos) << text;
}

TEST_F(FactsFigures, OfAFinishedLastBootOrWithoutFactsAreLeftOut)
{
	const std::string without = MetricsText(Of(""));
	EXPECT_EQ(without.find("asleep"), std::string::npos);
	EXPECT_EQ(without.find("boot_info"), std::string::npos);
	// Facts of the finished boot only: the time asleep, no boot info.
	const LogMetrics finished = Of(Sleep(kT, kT + 100, kT + 700));
	EXPECT_EQ(finished.asleepSeconds, 600);
	EXPECT_FALSE(finished.bootInfo.has_value());
	// A sidecar of nothing but damage gives what no sidecar gives.
	EXPECT_EQ(MetricsText(Of("{\"boot\":\n\x7f\x01\n")), without);
}

TEST(LabelValues, EscapeBackslashQuoteAndLineFeedOnly)
{
	EXPECT_EQ(LabelValue("plain-6.1.0"), "plain-6.1.0");
	EXPECT_EQ(LabelValue("a\\b\"c\nd\te"), "a\\\\b\\\"c\\nd\te");
}

} // namespace
