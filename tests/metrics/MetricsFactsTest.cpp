// The figures of the boot facts beside the log: the time asleep, the boots
// and crashes per kernel release, and the running boot's kernel, whose
// label values are escaped.
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "Metrics.h"
#include "TempDir.h"
#include "myLogfile.h"

namespace {

const int32 kT = 946684800; // 2000-01-01 00:00:00 UTC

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
		return "{\"boot\":" + std::to_string(boot)
			+ ",\"boot_id\":\"0b1d\",\"kernel\":\"6.1.0\"}\n";
	}

	static std::string Sleep(int64 boot, int64 asleep, int64 awake)
	{
		return "{\"boot\":" + std::to_string(boot) + ",\"asleep\":" + std::to_string(asleep)
			+ ",\"awake\":" + std::to_string(awake) + "}\n";
	}

	IsolatedEnvironment env;
	std::unique_ptr<myLogfile> log;
};

TEST_F(FactsFigures, GiveTheTimeAsleepAndTheRunningBootsKernelWithoutItsBootId)
{
	const std::string facts = Sleep(kT, kT + 100, kT + 700) + Sleep(kT + 7200, kT + 8000, kT + 8060)
		+ "{\"boot\":" + std::to_string(kT + 7200)
		+ ",\"boot_id\":\"0b1d\",\"kernel\":\"6.1.0-\\\\x\\\"y\\\"\\nz\"}\n";
	const LogMetrics metrics = Of(facts);
	EXPECT_EQ(metrics.asleepSeconds, 660);
	const std::string text = MetricsText(metrics);
	EXPECT_NE(text.find("# TYPE uptraq_log_asleep_seconds gauge\n"
						"uptraq_log_asleep_seconds 660\n"),
		std::string::npos)
		<< text;
	// The present kT + 9000 ends the windows at kT + 9000 - 9000 % 300.
	EXPECT_NE(text.find("uptraq_recent_asleep_seconds{window=\"24h\"} 660\n"), std::string::npos)
		<< text;
	EXPECT_NE(text.find("# TYPE uptraq_boot_info gauge\n"
						"uptraq_boot_info{kernel=\"6.1.0-\\\\x\\\"y\\\"\\nz\"} 1\n"),
		std::string::npos)
		<< text;
	EXPECT_EQ(text.find("0b1d"), std::string::npos) << text;
}

// Three releases over 40 days, counted by hand: the boot 35 days ago is
// outside the window, its crash 29 days ago inside it.
TEST(KernelFigures, CountBootsAndCrashesPerReleaseWithinThirtyDays)
{
	IsolatedEnvironment env;
	const int64 day = 86400;
	const int32 p = kT + 100 * 86400;
	auto at = [&](int64 daysAgo) { return static_cast<int32>(p - daysAgo * day); };
	WriteBytes(env.LogPath(),
		LogBytes({{at(35), 0}, {at(29), 2}, {at(20), 0}, {at(19), 1}, {at(10), 0}, {at(9), 2},
			{at(5), 0}, {at(4), 2}, {at(3), 0}, {at(2), 1}, {at(1), 0}}));
	std::string facts;
	const std::pair<int64, const char*> kernels[] = {{35, "6.1.0-10"}, {20, "6.1.0-10"},
		{10, "6.1.0-13"}, {5, "6.1.0-13"}, {3, ""}, {1, "6.5.0-1"}};
	for (const auto& [daysAgo, kernel] : kernels)
		facts += "{\"boot\":" + std::to_string(at(daysAgo)) + ",\"kernel\":\"" + kernel + "\"}\n";
	WriteBytes(env.Dir().File("Uptraq.facts"), std::vector<uint8>(facts.begin(), facts.end()));
	myLogfile log;
	log.LoadToRam();
	const std::string text = MetricsText(MetricsOf(log, p));
	EXPECT_NE(text.find("\nuptraq_kernel_boots{kernel=\"6.1.0-10\"} 1\n"
						"uptraq_kernel_boots{kernel=\"6.1.0-13\"} 2\n"
						"uptraq_kernel_boots{kernel=\"6.5.0-1\"} 1\n"),
		std::string::npos)
		<< text;
	EXPECT_NE(text.find("\nuptraq_kernel_crashes{kernel=\"6.1.0-10\"} 1\n"
						"uptraq_kernel_crashes{kernel=\"6.1.0-13\"} 2\n"
						"uptraq_kernel_crashes{kernel=\"6.5.0-1\"} 0\n"),
		std::string::npos)
		<< text;
	EXPECT_NE(text.find("\nuptraq_boot_info{kernel=\"6.5.0-1\"} 1\n"), std::string::npos);
}

TEST_F(FactsFigures, OfAFinishedLastBootOrWithoutFactsAreLeftOut)
{
	const std::string without = MetricsText(Of(""));
	EXPECT_EQ(without.find("asleep"), std::string::npos);
	EXPECT_EQ(without.find("boot_info"), std::string::npos);
	EXPECT_EQ(without.find("kernel"), std::string::npos);
	// Facts of the finished boot only: the time asleep, no boot info.
	const LogMetrics finished = Of(Sleep(kT, kT + 100, kT + 700));
	EXPECT_EQ(finished.asleepSeconds, 600);
	EXPECT_FALSE(finished.bootKernel.has_value());
	// A sidecar of nothing but damage gives what no sidecar gives.
	EXPECT_EQ(MetricsText(Of("{\"boot\":\n\x7f\x01\n")), without);
	// The last boot shut down: its sleep counts, its kernel is no running
	// boot's.
	const std::string lastBoot = Sleep(kT + 7200, kT + 8000, kT + 8060) + Kernel(kT + 7200);
	const LogMetrics ended
		= Of(lastBoot, {{kT, 0}, {kT + 3600, 1}, {kT + 7200, 0}, {kT + 8500, 1}});
	EXPECT_EQ(ended.asleepSeconds, 60);
	EXPECT_FALSE(ended.bootKernel.has_value());
	EXPECT_EQ(MetricsText(ended).find("boot_info"), std::string::npos);
	EXPECT_TRUE(Of(lastBoot).bootKernel.has_value()) << "the same facts of a running boot";
}

TEST(LabelValues, EscapeBackslashQuoteAndLineFeedOnly)
{
	EXPECT_EQ(LabelValue("plain-6.1.0"), "plain-6.1.0");
	EXPECT_EQ(LabelValue("a\\b\"c\nd\te"), "a\\\\b\\\"c\\nd\te");
}

} // namespace
