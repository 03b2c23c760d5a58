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
	// By default a finished boot, then the running one.
	LogMetrics Of(const std::string& facts,
		const std::vector<RecordSpec>& records = {{kT, 0}, {kT + 3600, 1}, {kT + 7200, 0}})
	{
		WriteBytes(env.LogPath(), LogBytes(records));
		if (!facts.empty())
			WriteBytes(env.Dir().File("Uptraq.facts"),
				std::vector<uint8>(facts.begin(), facts.end()));
		log = std::make_unique<myLogfile>();
		log->LoadToRam();
		return MetricsOf(*log, kT + 9000);
	}

	static std::string Kernel(int64 boot)
	{
		return "{\"boot\":" + std::to_string(boot) + ",\"boot_id\":\"0b1d\",\"kernel\":\"6.1.0\"}\n";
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
	// The last boot shut down: its sleep counts, its kernel and boot id are
	// no running boot's.
	const std::string lastBoot = Sleep(kT + 7200, kT + 8000, kT + 8060) + Kernel(kT + 7200);
	const LogMetrics ended =
		Of(lastBoot, {{kT, 0}, {kT + 3600, 1}, {kT + 7200, 0}, {kT + 8500, 1}});
	EXPECT_EQ(ended.asleepSeconds, 60);
	EXPECT_FALSE(ended.bootInfo.has_value());
	EXPECT_EQ(MetricsText(ended).find("boot_info"), std::string::npos);
	EXPECT_TRUE(Of(lastBoot).bootInfo.has_value()) << "the same facts of a running boot";
}

TEST(LabelValues, EscapeBackslashQuoteAndLineFeedOnly)
{
	EXPECT_EQ(LabelValue("plain-6.1.0"), "plain-6.1.0");
	EXPECT_EQ(LabelValue("a\\b\"c\nd\te"), "a\\\\b\\\"c\\nd\te");
}

} // namespace
