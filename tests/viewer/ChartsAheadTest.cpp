// Charts computed ahead: on a thread of their own, in order, handed out once,
// with what they printed kept for the taker; stopped early, they end.
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

#include "ChartsAhead.h"
#include "ProgramOutput.h"

namespace {

// A result with a single column, whose value tells the tests which job made it.
ChartsAhead::Computed columns_of(uint32 value)
{
	ChartsAhead::Computed computed;
	computed.columns.values = {value};
	return computed;
}

TEST(ChartsAhead, ComputesOnItsThreadInOrderAndKeepsWhatEachPrinted)
{
	const std::thread::id program = std::this_thread::get_id();
	std::atomic<int> order{0};
	std::atomic<bool> onProgramThread{false};
	// The job runs after this lambda has returned, so kind and value are copied in; the shared
	// counters are captured by reference and must outlive ahead.
	auto job = [&](int32 kind, uint32 value) {
		return ChartsAhead::Job{kind, false,
			[&, kind, value] {
				// Once true it stays true, so a later job on the right thread cannot hide an
				// earlier one on the wrong thread.
				onProgramThread = onProgramThread || std::this_thread::get_id() == program;
				PrintOutput("chart %d at %d\n", static_cast<int>(kind), order++);
				return columns_of(value);
			}};
	};
	testing::internal::CaptureStdout();
	std::optional<ChartsAhead::Computed> second;
	std::optional<ChartsAhead::Computed> first;
	{
		// True only if the preparation ran while no job had yet raised order.
		bool prepared = false;
		ChartsAhead ahead([&] { prepared = order == 0; }, {job(3, 30), job(4, 40)});
		ahead.WaitUntilPrepared();
		EXPECT_TRUE(prepared) << "before the jobs";
		// Taken in reverse on purpose: the numbers in the printed lines still show 3 computed
		// before 4.
		second = ChartsAhead::Take(4);
		first = ChartsAhead::Take(3);
		EXPECT_FALSE(ChartsAhead::Take(3)) << "handed out once";
		EXPECT_FALSE(ChartsAhead::Take(7)) << "no job computes it";
	}
	EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "nothing printed meanwhile";
	EXPECT_FALSE(onProgramThread);
	ASSERT_TRUE(first && second);
	EXPECT_EQ(first->columns.values, std::vector<uint32>{30});
	EXPECT_EQ(first->printed, "chart 3 at 0\n");
	EXPECT_EQ(second->columns.values, std::vector<uint32>{40});
	EXPECT_EQ(second->printed, "chart 4 at 1\n");
	EXPECT_FALSE(ChartsAhead::Take(3)) << "none once they are gone";
}

// The first job holds the thread until the destructor has asked for the stop, so the second is
// still waiting at that moment and must be dropped.
TEST(ChartsAhead, GoingWhileAJobRunsStopsAfterItAndTheRestAreNeverComputed)
{
	std::atomic<bool> started{false};
	std::atomic<bool> release{false};
	std::atomic<int> computed{0};
	auto ahead = std::make_unique<ChartsAhead>(nullptr,
		std::vector<ChartsAhead::Job>{
			{1, false,
				[&] {
					started = true;
					while (!release)
						std::this_thread::yield();
					computed++;
					return columns_of(1);
				}},
			{2, false,
				[&] {
					computed++;
					return columns_of(2);
				}},
		});
	while (!started)
		std::this_thread::yield();
	// The job ends once the program has asked the charts to stop.
	ChartsAhead* going = ahead.get();
	// Uses the plain pointer because reset changes ahead on the other thread. The object lives
	// long enough: its destructor waits for the first job, which waits for release, set after the
	// last call of Stopping.
	std::thread releaser([&] {
		while (!going->Stopping())
			std::this_thread::yield();
		release = true;
	});
	ahead.reset();
	releaser.join();
	EXPECT_EQ(computed, 1);
}

// beside runs only once the program starts it, and a job that waits for it
// is computed only then; going away before, neither ever runs.
TEST(ChartsAhead, BesideAndTheJobsThatWaitForItRunOnlyOnceStarted)
{
	for (bool started : {true, false}) {
		SCOPED_TRACE(started ? "started" : "gone before");
		std::atomic<bool> startCalled{false};
		std::atomic<bool> besideRan{false};
		std::atomic<bool> besideRanEarly{false};
		std::atomic<bool> computedEarly{false};
		std::atomic<int> computed{0};
		auto ahead = std::make_unique<ChartsAhead>(nullptr,
			std::vector<ChartsAhead::Job>{
				{1, false, [&] { return columns_of(1); }},
				{2, true,
					[&] {
						computedEarly = !startCalled;
						computed++;
						return columns_of(2);
					}},
			},
			[&] {
				besideRanEarly = !startCalled;
				besideRan = true;
			});
		ASSERT_TRUE(ChartsAhead::Take(1)) << "a job that does not wait";
		if (started) {
			// Set before the start, so that a job running at once does not look early.
			startCalled = true;
			ahead->StartBeside();
			std::optional<ChartsAhead::Computed> waited = ChartsAhead::Take(2);
			ASSERT_TRUE(waited);
			EXPECT_EQ(waited->columns.values, std::vector<uint32>{2});
			// A second start must change nothing: computed is still expected to be 1.
			ahead->StartBeside();
		}
		// Going away ends the threads, so the flags below are final when read; in the case without
		// a start, this is what shows that neither ran.
		ahead.reset();
		EXPECT_FALSE(computedEarly);
		EXPECT_FALSE(besideRanEarly);
		EXPECT_EQ(computed, started ? 1 : 0);
		EXPECT_EQ(besideRan, started);
	}
}

} // namespace
