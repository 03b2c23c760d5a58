// The reader against a log that is being written: LoadToRam and the queries,
// over and over, while another process writes the log, first the real
// uptraqd started, quit and killed in boot after boot, then the write side
// itself in a tight loop. Whatever moment a load hits, it must see whole
// records only: every entry starts with a start record of a boot that was
// recorded, every end record is a shutdown or crash record, only the last
// entry may be running, and the last load counts the file's whole records.
// (The reader never looks at the reserved bytes; the soak checks them on
// disk.) Before LoadToRam checked its load, the write side's test caught a
// load that took a cut-off shutdown record, read back as zeros, for a start
// record at 1970 in about one run of five.
#include <atomic>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "FakeBoot.h"
#include "FixedTime.h"
#include "TempDir.h"
#include "myLogfile.h"

namespace {

// What one load of the log looked like.
struct Load {
	int32 count = 0;
	std::string fault; // empty when the load holds whole records only
};

// Loads the log once and checks every entry through the queries (the text
// lines of the last two only, to keep loads quick). isStart tells the start
// records' times from all others.
Load load_and_check(const std::function<bool(int32)>& isStart)
{
	myLogfile log;
	log.LoadToRam();
	Load load;
	load.count = log.Count();
	if (load.count == 0) {
		load.fault = "a load of 1 to 7 bytes: part of a record";
		return load;
	}
	const int32 entries = load.count < 0 ? 0 : (load.count + 1) / 2;
	char line[128];
	for (int32 n = 0; n < entries; n++) {
		int64 duration = 0;
		const int64 start = log.GetTimestamp(n, &duration);
		const int32 kind = log.GetShutdown(n);
		const bool running = 2 * n + 1 == load.count;
		if (!isStart(start))
			load.fault = "entry " + std::to_string(n) + " starts at " + std::to_string(start)
				+ ", not a start record's time";
		else if (running ? kind != -1 : kind != 1 && kind != 2)
			load.fault = "entry " + std::to_string(n) + " ends with kind " + std::to_string(kind)
				+ " at " + std::to_string(static_cast<int64>(start) + duration);
		else if (n + 2 >= entries
			&& (log.GetString(n, line, sizeof line) == nullptr
				|| log.GetTm(n, &duration) == nullptr))
			load.fault = "entry " + std::to_string(n) + " has no text line";
		if (!load.fault.empty())
			return load;
	}
	int64 duration = 0;
	if (log.GetTimestamp(entries, &duration) != 0 || log.GetShutdown(entries) != -1
		|| log.GetString(entries, line, sizeof line) != nullptr)
		load.fault = "an entry after the last one";
	return load;
}

// Loads the log over and over on a thread of its own until Stop().
class Reader {
public:
	explicit Reader(std::function<bool(int32)> isStart)
		: fIsStart(std::move(isStart)),
		  fThread([this] { Run(); })
	{
	}
	~Reader() { Stop(); }

	void Stop()
	{
		fStop = true;
		if (fThread.joinable())
			fThread.join();
	}
	bool Failed() const { return fFailed; }
	// How many different record counts the loads have seen so far.
	size_t CountsSeenSoFar() const { return fCountsSoFar; }
	// After Stop():
	long Loads() const { return fLoads; }
	// How many different record counts the loads saw: the writer's steps.
	size_t CountsSeen() const { return fCounts.size(); }
	const std::string& Fault() const { return fFault; }

private:
	void Run()
	{
		while (!fStop && !fFailed) {
			Load load = load_and_check(fIsStart);
			fLoads++;
			fCounts.insert(load.count);
			fCountsSoFar = fCounts.size();
			if (!load.fault.empty()) {
				fFault = load.fault + " (load " + std::to_string(fLoads) + ", "
					+ std::to_string(load.count) + " records)";
				fFailed = true;
			}
		}
	}

	std::function<bool(int32)> fIsStart;
	std::atomic<bool> fStop{false};
	std::atomic<bool> fFailed{false};
	std::atomic<size_t> fCountsSoFar{0};
	long fLoads = 0;
	std::set<int32> fCounts;
	std::string fFault;
	std::thread fThread;
};

TEST(LogReader, SeesWholeRecordsOnlyWhileTheDaemonRecords)
{
	IsolatedEnvironment env;
	fake_boot::Daemon daemon(UPTRAQD_PATH, FAKETIME_LIBRARY, {});
	// Boots far enough apart that each one's clock readings stay clear of
	// the next one's boot time.
	const time_t spacing = static_cast<time_t>(fake_boot::SecondsSinceBoot()) + 100000;
	const int kBoots = 40;
	std::vector<time_t> boots;
	for (int k = 0; k < kBoots; k++)
		boots.push_back(1000000000 + k * spacing);
	auto isStart = [&](int32 time) {
		for (time_t boot : boots) {
			if (time >= boot - 2 && time <= boot + 1)
				return true;
		}
		return false;
	};

	std::mt19937 random(6);
	std::uniform_int_distribution<int> delay(0, 4000);
	Reader reader(isStart);
	for (time_t boot : boots) {
		// Each boot: a run that quits, one killed at a random moment, and
		// one that quits again, so the log grows, is cut back and grows.
		for (int run = 0; run < 3 && !reader.Failed(); run++) {
			auto process = daemon.StartInBoot(boot);
			if (run == 1) {
				std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
				process->Signal(SIGKILL);
			} else {
				ASSERT_TRUE(WaitFor([&] { return process->Blocks(SIGTERM); }));
				process->Signal(SIGTERM);
			}
			ASSERT_NE(process->Wait(), -1);
		}
	}
	reader.Stop();
	EXPECT_EQ(reader.Fault(), "");
	EXPECT_GT(reader.CountsSeen(), 20u) << "the loads should have seen the log grow";
	const Load last = load_and_check(isStart);
	EXPECT_EQ(last.fault, "");
	EXPECT_EQ(static_cast<size_t>(last.count) * 8, ReadBytes(env.LogPath()).size());
	std::printf("%ld loads saw %zu record counts, up to %d records\n", reader.Loads(),
		reader.CountsSeen(), last.count);
}

// The write side's world: boot k began at kFirstBoot + k * kBootSpacing, so
// a start record's time is a multiple of kBootSpacing past kFirstBoot and no
// other record's time is one.
const int32 kFirstBoot = 1000000000;
const int32 kBootSpacing = 100000;
const int kMostBoots = 10000;

// Runs the write side in boot after boot, as the daemon would, until killed:
// starts, heartbeats, clean shutdowns or none, restarts within a boot, and
// shutdowns stamped after the next boot's start (a clock set back), whose
// record the next start overwrites in place.
[[noreturn]] void write_forever()
{
	std::mt19937 random(7);
	std::uniform_int_distribution<int> percent(0, 99);
	// Each boot has a kernel boot id of its own.
	const std::string bootId = std::string(getenv("UPTRAQ_LOG_DIR")) + "/boot_id";
	setenv("UPTRAQ_BOOT_ID_FILE", bootId.c_str(), 1);
	for (int boot = 0; boot < kMostBoots; boot++) {
		const int32 bootTime = kFirstBoot + boot * kBootSpacing;
		const std::string id = "boot-" + std::to_string(boot);
		WriteBytes(bootId, std::vector<uint8>(id.begin(), id.end()));
		int32 sinceBoot = 10;
		do {
			test_clock::SetPresent(bootTime + sinceBoot);
			test_clock::SetSinceBoot(static_cast<bigtime_t>(sinceBoot) * 1000000);
			myLogfile log;
			log.WriteStart();
			sinceBoot += 1 + percent(random);
			test_clock::SetPresent(bootTime + sinceBoot);
			log.Touch();
			if (percent(random) < 60) {
				if (percent(random) < 10)
					sinceBoot += kBootSpacing; // the clock runs ahead
				test_clock::SetPresent(bootTime + sinceBoot);
				log.WriteShutdown();
			}
			sinceBoot += 1 + percent(random);
		} while (percent(random) < 50 && sinceBoot < kBootSpacing - 200);
	}
	for (;;)
		pause();
}

TEST(LogReader, SeesWholeRecordsOnlyWhileTheWriteSideWrites)
{
	IsolatedEnvironment env;
	const pid_t writer = fork();
	ASSERT_NE(writer, -1);
	if (writer == 0)
		write_forever();

	auto isStart = [](int32 time) {
		return time >= kFirstBoot && (time - kFirstBoot) % kBootSpacing == 0
			&& (time - kFirstBoot) / kBootSpacing < kMostBoots;
	};
	Reader reader(isStart);
	WaitFor([&] { return reader.Failed() || reader.CountsSeenSoFar() > 20; },
		std::chrono::seconds(60));
	reader.Stop();
	kill(writer, SIGKILL);
	waitpid(writer, nullptr, 0);

	EXPECT_EQ(reader.Fault(), "");
	EXPECT_GT(reader.CountsSeen(), 20u) << "the loads should have seen the log grow";
	const Load last = load_and_check(isStart);
	EXPECT_EQ(last.fault, "");
	EXPECT_EQ(static_cast<size_t>(last.count) * 8, ReadBytes(env.LogPath()).size());
	std::printf("%ld loads saw %zu record counts, up to %d records\n", reader.Loads(),
		reader.CountsSeen(), last.count);
}

} // namespace
