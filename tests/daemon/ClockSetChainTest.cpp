// The clock-set chain through the real kit: a step of the real-time clock
// makes the clock watch readable, the loop posts the daemon's clock-set
// message, the daemon acknowledges it and re-stamps this boot's start
// record in place. Two steps in a row must both arrive.
#include <OS.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <vector>

#include "FakeClockSet.h"
#include "FixedTime.h"
#include "KobboDaemon.h"
#include "TempDir.h"

namespace {

const bigtime_t kSinceBoot = 3600000000LL; // an hour
const uint32 kClockSet = 'clck';           // the daemon's clock-set message

// Steps the clock to each present in turn, the next once the daemon has
// handled the last; quits after the last, or when no step arrives within
// the pulses allowed.
class SteppedDaemon : public KobboDaemon {
public:
	SteppedDaemon(FakeClockSet* clock, std::vector<time_t> presents, std::string log)
		: fClock(clock),
		  fPresents(std::move(presents)),
		  fLog(std::move(log))
	{
		SetPulseRate(100000);
	}

	void ReadyToRun() override
	{
		KobboDaemon::ReadyToRun();
		NextStep();
	}
	void MessageReceived(BMessage* message) override
	{
		KobboDaemon::MessageReceived(message);
		if (message->what != kClockSet)
			return;
		const std::vector<uint8> bytes = ReadBytes(fLog);
		fStarts.push_back(bytes.size() == 8 ? LogStart(bytes) : -1);
		NextStep();
	}
	void Pulse() override
	{
		KobboDaemon::Pulse();
		// Ten seconds of loop: a step that was not told will not be.
		if (++fPulses == 100)
			PostMessage(B_QUIT_REQUESTED);
	}

	std::vector<int64> fStarts; // the log's start record after each notice

private:
	static int64 LogStart(const std::vector<uint8>& bytes)
	{
		return static_cast<int64>(
			bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32>(bytes[3]) << 24);
	}
	void NextStep()
	{
		if (fNext == fPresents.size()) {
			PostMessage(B_QUIT_REQUESTED);
			return;
		}
		test_clock::SetPresent(fPresents[fNext++]);
		fClock->Step();
	}

	FakeClockSet* fClock;
	std::vector<time_t> fPresents;
	std::string fLog;
	size_t fNext = 0;
	int fPulses = 0;
};

TEST(ClockSetChain, TwoStepsInARowEachRestampTheStartInPlace)
{
	IsolatedEnvironment env;
	FakeClockSet clock;
	test_clock::SetPresent(1000000000);
	test_clock::SetSinceBoot(kSinceBoot);
	struct stat before {};
	{
		SteppedDaemon daemon(&clock, {1000003600, 999990000}, env.LogPath());
		daemon.Run();
		EXPECT_EQ(daemon.fStarts, (std::vector<int64>{1000000000, 999986400}))
			<< "the start after the step forward, then after the step back";
		stat(env.LogPath().c_str(), &before);
	}
	test_clock::Release();
	struct stat after {};
	ASSERT_EQ(stat(env.LogPath().c_str(), &after), 0);
	EXPECT_EQ(after.st_ino, before.st_ino) << "re-stamped in place, not in a new file";
	const std::vector<uint8> log = ReadBytes(env.LogPath());
	ASSERT_EQ(log.size(), 16u) << "one entry: the re-stamped start and the shutdown";
	EXPECT_EQ(std::vector<uint8>(log.begin(), log.begin() + 8), LogBytes({{999986400, 0}}));
}

} // namespace
