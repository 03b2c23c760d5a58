// The daemon's record of sleep, on a controlled pair of clocks: the time
// since boot runs on through a sleep, the monotonic clock stands still, the
// real-time clock jumps by the sleep (and maybe by a step of its own). The
// kernel tells the wake as a clock step; the daemon then writes the sleep
// beside the log, keyed by its start record, and beats at once.
#include <Message.h>
#include <OS.h>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <vector>

#include "BootFacts.h"
#include "BootRecorder.h"
#include "FakeClockSet.h"
#include "FixedTime.h"
#include "KobboDaemon.h"
#include "SleepWatch.h"
#include "TempDir.h"

namespace {

const uint32 kClockSet = 'clck'; // the daemon's clock-set message
const bigtime_t kSecond = 1000000;

TEST(SleepWatch, GrowthOfBootTimeOverMonotonicIsTheSleep)
{
	struct Case {
		const char* name;
		bigtime_t boot, awake; // the clocks at the second look
		bool slept;
		int64 asleep, woke; // seconds since boot
	} cases[] = {
		{"both clocks ran on: no sleep", 160 * kSecond, 160 * kSecond, false, 0, 0},
		{"reading jitter is no sleep", 160 * kSecond, 160 * kSecond - 499999, false, 0, 0},
		{"half a second rounds up to one", 160 * kSecond, 160 * kSecond - 500000, true, 159, 160},
		{"an hour asleep ending now", 3760 * kSecond + 300000, 160 * kSecond + 300000, true, 160,
			3760},
		{"the length rounds to the nearest second", 1000 * kSecond, 99 * kSecond + 400000, true, 99,
			1000},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		SleepWatch watch(100 * kSecond, 100 * kSecond);
		BootSleep sleep;
		ASSERT_EQ(watch.Look(c.boot, c.awake, &sleep), c.slept);
		if (c.slept) {
			EXPECT_EQ(sleep.asleep, c.asleep);
			EXPECT_EQ(sleep.awake, c.woke);
		}
		EXPECT_FALSE(watch.Look(c.boot + kSecond, c.awake + kSecond, &sleep)) << "told once";
	}
}

// A watch started at some moment of the boot, then several looks: what the
// clocks said before the daemon started is no sleep of its own, and the
// jitter that moves their difference back lowers the mark a sleep is
// measured from.
TEST(SleepWatch, MeasuresFromItsStartAndFromTheLowestReadingSince)
{
	struct Look {
		bigtime_t boot, awake;
		bool slept;
		int64 asleep, woke;
	};
	struct Case {
		const char* name;
		bigtime_t boot, awake; // the clocks when the watch starts
		std::vector<Look> looks;
	} cases[] = {
		{"slept 400 s before the daemon started: no sleep at its first look", 500 * kSecond,
			100 * kSecond, {{501 * kSecond, 101 * kSecond, false, 0, 0}}},
		{"and a sleep after that is measured from the start", 500 * kSecond, 100 * kSecond,
			{{501 * kSecond, 101 * kSecond, false, 0, 0},
				{620 * kSecond, 110 * kSecond, true, 510, 620}}},
		{"jitter back by 0.4 s, then 0.7 s grown from there: a sleep of one second", 100 * kSecond,
			100 * kSecond,
			{{101 * kSecond, 101 * kSecond + 400000, false, 0, 0},
				{103 * kSecond, 102 * kSecond + 700000, true, 102, 103}}},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		SleepWatch watch(c.boot, c.awake);
		for (const Look& look : c.looks) {
			BootSleep sleep;
			ASSERT_EQ(watch.Look(look.boot, look.awake, &sleep), look.slept) << look.boot;
			if (look.slept) {
				EXPECT_EQ(sleep.asleep, look.asleep);
				EXPECT_EQ(sleep.awake, look.woke);
			}
		}
	}
}

// One machine on controlled clocks, its daemon driven through its hooks and
// its clock-set message, as the loop would.
class Machine {
public:
	explicit Machine(time_t present, bigtime_t sinceBoot, const std::string& bootId)
		: fPresent(present),
		  fSinceBoot(sinceBoot)
	{
		Boot(bootId, present, sinceBoot);
	}
	~Machine() { test_clock::Release(); }

	// A new boot: the daemon of the last one is gone without a word.
	void Boot(const std::string& bootId, time_t present, bigtime_t sinceBoot)
	{
		fDaemon.reset();
		std::ofstream(fBootIdFile) << bootId << "\n";
		setenv("UPTRAQ_BOOT_ID_FILE", fBootIdFile.c_str(), 1);
		fPresent = present;
		fSinceBoot = sinceBoot;
		fAsleep = 0;
		SetClocks();
		fDaemon = std::make_unique<KobboDaemon>();
		fDaemon->ReadyToRun();
	}
	void Run(int64 seconds)
	{
		fPresent += seconds;
		fSinceBoot += seconds * kSecond;
		SetClocks();
	}
	void Beat() { fDaemon->Pulse(); }
	// Sleeps, the real-time clock also stepped by step; and wakes, the
	// kernel telling the daemon as it tells a clock step, unless the power
	// is lost first.
	void Sleep(int64 seconds, int64 step = 0)
	{
		fPresent += seconds + step;
		fSinceBoot += seconds * kSecond;
		fAsleep += seconds * kSecond;
		SetClocks();
	}
	void Wake()
	{
		fClock.Step();
		BMessage message(kClockSet);
		fDaemon->MessageReceived(&message);
	}
	void StepClock(int64 seconds)
	{
		fPresent += seconds;
		SetClocks();
		Wake();
	}
	void Quit() { fDaemon->QuitRequested(); }

	time_t Present() const { return fPresent; }

private:
	void SetClocks()
	{
		test_clock::SetPresent(fPresent);
		test_clock::SetSinceBoot(fSinceBoot);
		test_clock::SetAsleep(fAsleep);
	}

	std::string fBootIdFile = std::string(std::getenv("UPTRAQ_LOG_DIR")) + "/boot_id";
	FakeClockSet fClock;
	time_t fPresent;
	bigtime_t fSinceBoot;
	bigtime_t fAsleep = 0;
	std::unique_ptr<KobboDaemon> fDaemon;
};

struct Rec {
	int64 time;
	int8 kind;
};

std::vector<Rec> log_records(const std::string& path)
{
	std::vector<Rec> records;
	const std::vector<uint8> bytes = ReadBytes(path);
	for (size_t at = 0; at + 8 <= bytes.size(); at += 8)
		records.push_back({static_cast<int64>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16
							   | static_cast<uint32>(bytes[at + 3]) << 24),
			static_cast<int8>(bytes[at + 4])});
	return records;
}

time_t modification_time(const std::string& path)
{
	struct stat info {};
	stat(path.c_str(), &info);
	return info.st_mtim.tv_sec;
}

std::string kernel_release()
{
	utsname names{};
	uname(&names);
	return names.release;
}

const time_t kPresent = 1000000000; // 2001-09-09 01:46:40 UTC
const bigtime_t kSinceBoot = 3600 * kSecond;
const int64 K = kPresent - 3600; // the boot's start record

class SleepRecord : public testing::Test {
protected:
	// The facts the sidecar holds for the boot whose start is stamped start.
	BootFacts Facts(int64 start)
	{
		BootFactsTable table;
		table.Load(env.Dir().File("Uptraq.facts"));
		const BootFacts* found = table.Find(start);
		return found != nullptr ? *found : BootFacts{};
	}
	std::vector<Rec> Log() { return log_records(env.LogPath()); }

	IsolatedEnvironment env;
};

// The recorder keys the boot's facts by the log's last record only where
// that is this boot's start: a start record within a second of the boot
// time the clocks give now. Each row: the log's records, and the key the
// facts are written under after the start and a beat (-1: none).
TEST_F(SleepRecord, TheFactsAreKeyedOnlyByThisBootsStartRecord)
{
	const time_t present = 1709251200;
	const int64 boot = present - 600; // the clocks say: up 600 s
	struct Case {
		const char* name;
		std::vector<RecordSpec> records;
		int64 key;
	} cases[] = {
		{"this boot's start", {{boot - 9000, 0}, {boot - 8000, 1}, {boot, 0}}, boot},
		{"stamped a second late", {{boot + 1, 0}}, boot + 1},
		{"a second early", {{boot - 1, 0}}, boot - 1},
		{"two seconds late: another boot's", {{boot + 2, 0}}, -1},
		{"two seconds early", {{boot - 2, 0}}, -1},
		{"an end record at the boot's time: no start", {{boot - 9000, 0}, {boot, 1}}, -1},
		{"no log", {}, -1},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		IsolatedEnvironment here;
		if (!c.records.empty())
			WriteBytes(here.LogPath(), LogBytes(c.records));
		test_clock::SetPresent(present);
		test_clock::SetSinceBoot(600 * kSecond);
		BootRecorder recorder(here.LogPath().c_str());
		recorder.StartWritten();
		recorder.Beat();
		test_clock::Release();
		BootFactsTable table;
		table.Load(here.Dir().File("Uptraq.facts"));
		EXPECT_EQ(table.Count(), c.key >= 0 ? 1u : 0u);
		if (c.key >= 0) {
			EXPECT_NE(table.Find(c.key), nullptr);
		}
	}
}

// Given a start the recorder could not take (the log's start not written
// yet) or facts the disk did not take (a write cut short, as on a full
// disk, here by the process's file size limit): each beat tries again, and
// the facts are written once the start is there and the disk takes them.
TEST_F(SleepRecord, AStartOrAnAppendThatFailedIsTriedAgainAtTheNextBeat)
{
	const time_t present = 1709251200;
	const int64 boot = present - 600;
	test_clock::SetPresent(present);
	test_clock::SetSinceBoot(600 * kSecond);
	const std::string sidecar = env.Dir().File("Uptraq.facts");
	WriteBytes(env.LogPath(), LogBytes({{boot - 9000, 0}, {boot - 8000, 1}}));
	BootRecorder recorder(env.LogPath().c_str());
	recorder.StartWritten();
	EXPECT_FALSE(FileExists(sidecar)) << "no start of this boot yet";
	WriteBytes(env.LogPath(), LogBytes({{boot - 9000, 0}, {boot - 8000, 1}, {boot, 0}}));
	rlimit unlimited{};
	ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &unlimited), 0);
	const sighandler_t previous = signal(SIGXFSZ, SIG_IGN);
	rlimit limited = unlimited;
	limited.rlim_cur = 10;
	testing::internal::CaptureStderr();
	ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
	recorder.Beat();
	setrlimit(RLIMIT_FSIZE, &unlimited);
	signal(SIGXFSZ, previous);
	testing::internal::GetCapturedStderr();
	EXPECT_EQ(ReadBytes(sidecar).size(), 0u) << "the short write cut off";
	recorder.Beat();
	test_clock::Release();
	EXPECT_NE(Facts(boot).bootId, "") << "written once the disk took them";
}

TEST_F(SleepRecord, OneSleepIsWrittenAtWakingAndTheHeartbeatBeatsAtOnce)
{
	Machine machine(kPresent, kSinceBoot, "boot-a");
	machine.Run(60);
	machine.Beat();
	machine.Run(30);
	machine.Sleep(7200);
	machine.Wake();
	EXPECT_EQ(modification_time(env.LogPath()), kPresent + 7290) << "the heartbeat on waking";
	const BootFacts facts = Facts(K);
	EXPECT_EQ(facts.bootId, "boot-a");
	EXPECT_EQ(facts.kernel, kernel_release());
	EXPECT_EQ(facts.sleeps, (std::vector<SleepSpan>{{kPresent + 90, kPresent + 7290}}));
	machine.Quit();
	ASSERT_EQ(Log().size(), 2u);
	EXPECT_EQ(Log()[0].time, K);
	EXPECT_EQ(Log()[1].time, kPresent + 7290);
	EXPECT_EQ(Facts(K).AsleepSeconds(), 7200);
}

TEST_F(SleepRecord, TwoSleepsWithinOneHeartbeatAreTwo)
{
	Machine machine(kPresent, kSinceBoot, "boot-a");
	machine.Run(10);
	machine.Sleep(600);
	machine.Wake();
	machine.Run(20);
	machine.Sleep(300);
	machine.Wake();
	machine.Run(20);
	machine.Beat();
	EXPECT_EQ(Facts(K).sleeps,
		(std::vector<SleepSpan>{{kPresent + 10, kPresent + 610},
			{kPresent + 630, kPresent + 930}}));
}

// Where the kernel tells no wake (older kernels), the next heartbeat finds
// the sleep, ending then.
TEST_F(SleepRecord, SleepUntoldAtWakingIsFoundByTheHeartbeat)
{
	Machine machine(kPresent, kSinceBoot, "boot-a");
	machine.Sleep(900);
	machine.Run(40);
	machine.Beat();
	EXPECT_EQ(Facts(K).sleeps, (std::vector<SleepSpan>{{kPresent + 40, kPresent + 940}}));
}

TEST_F(SleepRecord, SleepAcrossMidnightKeepsBothDays)
{
	const time_t evening = test_clock::Utc("2024-03-09 23:30:00");
	Machine machine(evening, kSinceBoot, "boot-a");
	machine.Sleep(2 * 3600);
	machine.Wake();
	const BootFacts facts = Facts(evening - 3600);
	ASSERT_EQ(facts.sleeps, (std::vector<SleepSpan>{{evening, evening + 7200}}));
	const int64 midnight = test_clock::Utc("2024-03-10 00:00:00");
	EXPECT_EQ(facts.AsleepWithin(midnight - 86400, midnight), 1800);
	EXPECT_EQ(facts.AsleepWithin(midnight, midnight + 86400), 5400);
}

// The sidecar deleted while the daemon runs: the next sleep makes it again
// with everything this boot knows, not only what came after.
TEST_F(SleepRecord, DeletedSidecarIsMadeAgainWithTheWholeBoot)
{
	Machine machine(kPresent, kSinceBoot, "boot-a");
	machine.Sleep(600);
	machine.Wake();
	ASSERT_EQ(std::remove(env.Dir().File("Uptraq.facts").c_str()), 0);
	machine.Run(60);
	machine.Beat();
	EXPECT_FALSE(FileExists(env.Dir().File("Uptraq.facts"))) << "nothing new to add yet";
	machine.Sleep(300);
	machine.Wake();
	const BootFacts facts = Facts(K);
	EXPECT_EQ(facts.bootId, "boot-a");
	EXPECT_EQ(facts.sleeps,
		(std::vector<SleepSpan>{{kPresent, kPresent + 600}, {kPresent + 660, kPresent + 960}}));
}

TEST_F(SleepRecord, FullSidecarIsLeftAloneUntilThereIsSomethingNew)
{
	const std::string sidecar = env.Dir().File("Uptraq.facts");
	{
		std::ofstream out(sidecar, std::ios::binary);
		out.seekp(BootFactsTable::kMaxSize - 1);
		out << '\n';
	}
	Machine machine(kPresent, kSinceBoot, "boot-a");
	ASSERT_EQ(std::remove(sidecar.c_str()), 0);
	machine.Run(60);
	machine.Beat();
	EXPECT_FALSE(FileExists(sidecar)) << "the heartbeat does not try again what did not fit";
	machine.Sleep(300);
	machine.Wake();
	const BootFacts facts = Facts(K);
	EXPECT_EQ(facts.bootId, "boot-a");
	EXPECT_EQ(facts.sleeps, (std::vector<SleepSpan>{{kPresent + 60, kPresent + 360}}));
}

// Power lost while asleep: no wake, no heartbeat after falling asleep. The
// next boot makes the crash record of the last heartbeat before the sleep,
// and the lost boot has no sleep: it ended there.
TEST_F(SleepRecord, SleepEndingInACrashEndsTheRunAtTheLastHeartbeat)
{
	Machine machine(kPresent, kSinceBoot, "boot-a");
	machine.Run(60);
	machine.Beat();
	machine.Run(45);
	machine.Sleep(5 * 3600);
	machine.Boot("boot-b", kPresent + 6 * 3600, 30 * kSecond);
	const std::vector<Rec> log = Log();
	ASSERT_EQ(log.size(), 3u);
	EXPECT_EQ(log[0].time, K);
	EXPECT_EQ(log[1].time, kPresent + 60);
	EXPECT_EQ(log[1].kind, 2) << "a crash at the heartbeat before the sleep";
	EXPECT_EQ(log[2].time, kPresent + 6 * 3600 - 30);
	EXPECT_TRUE(Facts(K).sleeps.empty());
	EXPECT_EQ(Facts(K).bootId, "boot-a");
	EXPECT_EQ(Facts(kPresent + 6 * 3600 - 30).bootId, "boot-b");
}

// The real-time clock stepped during a sleep (a machine without a
// real-time clock sets it on waking): one notice for both, the start record
// re-stamped and the sleep written under it, its length from the clocks
// that do not step.
TEST_F(SleepRecord, ClockStepDuringTheSleepMovesTheStartAndTheSleepAlike)
{
	Machine machine(kPresent, kSinceBoot, "boot-a");
	machine.Run(100);
	machine.Sleep(1800, 86400);
	machine.Wake();
	ASSERT_EQ(Log().size(), 1u);
	const int64 restamped = K + 86400;
	EXPECT_EQ(Log()[0].time, restamped);
	const BootFacts facts = Facts(restamped);
	EXPECT_EQ(facts.bootId, "boot-a");
	EXPECT_EQ(facts.sleeps, (std::vector<SleepSpan>{{restamped + 3700, restamped + 5500}}));
	// A later step back takes the sleep along again.
	machine.Run(10);
	machine.StepClock(-3600);
	EXPECT_EQ(Log()[0].time, restamped - 3600);
	EXPECT_EQ(Facts(restamped - 3600).sleeps,
		(std::vector<SleepSpan>{{restamped - 3600 + 3700, restamped - 3600 + 5500}}));
}

} // namespace
