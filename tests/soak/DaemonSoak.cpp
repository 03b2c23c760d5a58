// The daemon fault soak: the real uptraqd through many cycles of random
// faults, with the log checked after every cycle.
//
//   daemon_soak UPTRAQD [--cycles N] [--seed S] [--faketime LIBFAKETIME]
//               [--strace STRACE]
//
// A cycle starts the daemon either in the present boot (a restart within the
// boot) or in a new boot, whose boot time lies after every clock reading so
// far (the real-time clock moved forward under libfaketime), and then ends
// it: kill -9 at once, after a few microseconds, right after it blocked its
// signals, while it runs, or (under strace, when there is one) on entering
// its n-th write, ftruncate or fdatasync; SIGTERM at a random early moment,
// which kills a daemon that has not yet blocked its signals and is
// otherwise a clean quit; or a clean quit (SIGTERM) once the daemon has
// blocked its signals, before which a second daemon on the same log (with
// another runtime directory) may be refused, the log may be deleted or cut
// anywhere, or (under strace) the first record write may fail for a full
// disk. A new boot may also begin with the clock set back, before the
// boots so far ended; each boot has a kernel boot id of its own, and the
// start is expected as the boot id state beside the log decides. The
// sidecar of boot facts beside the log has faults of its own: every append
// to it failing for a full disk, kill -9 on entering its write or sync, or
// its deletion while the daemon runs; none may change the log, and after
// every cycle each of its whole lines must read as a fact, and a clean quit
// must have left this boot's boot id in it. After
// every cycle the log must be exactly
// what the start procedure and the shutdown record make of the log before,
// stopped at some point when the daemon was killed, and must keep the rules
// every log keeps. The first broken rule stops the run with the seed, the
// cycle and both logs; the same seed repeats the same faults.
#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "BootFacts.h"
#include "FakeBoot.h"
#include "Process.h"
#include "TempDir.h"

namespace {

using fake_boot::Describe;
using fake_boot::DiskRecord;

enum Fault {
	KILL_AT_ONCE,
	KILL_SOON,
	KILL_AT_START,
	KILL_AT_WRITE,
	KILL_WHILE_RUNNING,
	TERM_SOON,
	QUIT,
	SECOND_DAEMON,
	DELETE_WHILE_RUNNING,
	CUT_WHILE_RUNNING,
	DISK_FULL,
	FACTS_FULL,
	KILL_AT_FACTS_WRITE,
	FACTS_DELETED,
	FAULT_COUNT
};
const char* const kFaultNames[FAULT_COUNT]
	= {"kill -9 at once", "kill -9 within 8 ms", "kill -9 within 300 us of blocking",
		"kill -9 on entering a write call", "kill -9 while running", "SIGTERM within 8 ms",
		"clean quit", "a second daemon, then a clean quit", "log deleted, then a clean quit",
		"log cut, then a clean quit", "first record write fails for a full disk, then a clean quit",
		"every facts append fails for a full disk, then a clean quit",
		"kill -9 on entering a facts write call", "facts deleted, then a clean quit"};
const int kFaultWeights[FAULT_COUNT] = {8, 15, 12, 15, 10, 10, 20, 5, 5, 5, 5, 4, 4, 4};

// The system calls that change the log, with the eventfd write of the quit
// request before the shutdown record: strace kills the daemon on entering
// the n-th call of one of them, before the call is made. So it dies between
// any two writes of the start procedure, which no timed signal can hit. A
// call that does not come n times lets the daemon quit cleanly.
struct WriteCall {
	const char* name;
	int nth;
};
const WriteCall kWriteCalls[] = {{"pwrite64", 1}, {"pwrite64", 2}, {"pwrite64", 3}, {"write", 1},
	{"ftruncate", 1}, {"fdatasync", 1}, {"fdatasync", 2}};
// The calls that change the sidecar of boot facts, traced on it alone.
const WriteCall kFactsCalls[] = {{"pwrite64", 1}, {"fdatasync", 1}};

const double kNewBootChance = 0.35;
// Of the new boots, those whose clock was set back: they begin before the
// boots so far end.
const double kClockBackChance = 0.2;
const time_t kFirstBoot = 1000000000; // 2001-09-09 01:46:40 UTC
const double kMostGap = 30 * 86400.0;

// One record the daemon is expected to write: its kind and its time's range.
struct Step {
	int8 kind;
	int64 earliest;
	int64 latest;
};

// What one daemon run may make of the log before: the records the
// start procedure keeps, then the records it appends in order, then the
// shutdown record of a clean quit.
struct Expectation {
	std::vector<DiskRecord> base;
	std::vector<Step> script;
	bool takesBackShutdown = false;
	std::string impossible; // the log before is in a state the soak never makes
};

bool same_boot(int32 stored, time_t bootTime)
{
	// The daemon's boot time is bootTime or one second less (FakeBoot.h),
	// at this start and at the one that stored the record.
	return stored >= bootTime - 2 && stored <= bootTime + 1;
}

// What the boot id state file beside the log says of the start record at
// the log's end: 1 this boot's, 0 another boot's, -1 nothing.
int boot_match(const std::vector<DiskRecord>& log, const std::string& state, time_t bootTime)
{
	const DiskRecord* ending = nullptr;
	if (!log.empty() && log.back().kind == 0)
		ending = &log.back();
	else if (log.size() >= 2 && log.back().kind == 1 && log[log.size() - 2].kind == 0)
		ending = &log[log.size() - 2];
	char id[64];
	long long time = 0;
	char end = 0;
	if (ending == nullptr || std::sscanf(state.c_str(), "%63s %lld%c", id, &time, &end) != 3
		|| end != '\n' || time != ending->time)
		return -1;
	return std::string(id) == "fake-boot-" + std::to_string(bootTime) ? 1 : 0;
}

Expectation expect_start(const std::vector<DiskRecord>& before, time_t bootTime, time_t modified,
	int match)
{
	const Step start{0, bootTime - 1, bootTime};
	Expectation result;
	result.base = before;
	if (before.empty()) {
		result.script = {start};
		return result;
	}
	const DiskRecord& last = before.back();
	const bool afterStart = before.size() >= 2 && before[before.size() - 2].kind == 0;
	if (last.kind == 1 && afterStart && match == 1) {
		result.base.pop_back();
		result.takesBackShutdown = true;
		return result;
	}
	if (last.kind == 1 && afterStart && match == 0) {
		result.script = {start};
		return result;
	}
	switch (last.kind) {
		case 0:
			if (match == 0 || (match == -1 && !same_boot(last.time, bootTime)))
				result.script = {{2, modified, modified}, start};
			break;
		case 1:
			if (last.time < bootTime - 1) {
				result.script = {start};
			} else if (last.time > bootTime + 1 && before.size() >= 2
				&& before[before.size() - 2].kind == 0
				&& same_boot(before[before.size() - 2].time, bootTime)) {
				result.base.pop_back();
				result.takesBackShutdown = true;
			} else if (last.time > bootTime + 1 && afterStart) {
				// The clock was set back since, and no boot id tells.
				result.base.pop_back();
				result.script = {{2, modified, modified}, start};
			} else {
				result.impossible = "a shutdown record after the boot time of another boot";
			}
			break;
		case 2:
			result.script = {start};
			break;
		default:
			result.impossible = "a last record of unknown kind";
			break;
	}
	return result;
}

bool matches(const DiskRecord& record, const Step& step)
{
	return record.kind == step.kind && record.time >= step.earliest && record.time <= step.latest
		&& record.reserved[0] == 0 && record.reserved[1] == 0 && record.reserved[2] == 0;
}

bool same_records(const std::vector<DiskRecord>& a, const std::vector<DiskRecord>& b)
{
	return a.size() == b.size()
		&& std::equal(a.begin(), a.end(), b.begin(), [](const DiskRecord& x, const DiskRecord& y) {
			   return std::memcmp(&x, &y, sizeof x) == 0;
		   });
}

// The number of script steps after base in `after`, or -1 when `after` is
// not base followed by a beginning of the script.
int steps_done(const std::vector<DiskRecord>& after, const Expectation& expected,
	const std::vector<Step>& script)
{
	const size_t base = expected.base.size();
	if (after.size() < base || after.size() > base + script.size())
		return -1;
	if (!same_records(std::vector<DiskRecord>(after.begin(), after.begin() + base), expected.base))
		return -1;
	for (size_t i = base; i < after.size(); i++) {
		if (!matches(after[i], script[i - base]))
			return -1;
	}
	return static_cast<int>(after.size() - base);
}

// The rules every log keeps, whatever happened to the daemon. Answers the
// first rule broken, or an empty string.
std::string broken_rule(const std::vector<uint8>& bytes, const std::vector<time_t>& boots,
	const std::vector<bool>& setBack)
{
	char text[160];
	if (bytes.size() % 8 != 0) {
		std::snprintf(text, sizeof text, "the log is %zu bytes long, not whole records",
			bytes.size());
		return text;
	}
	const std::vector<DiskRecord> log = fake_boot::ParseLog(bytes);
	int64 lastBoot = -1;
	for (size_t i = 0; i < log.size(); i++) {
		const DiskRecord& record = log[i];
		if (record.reserved[0] != 0 || record.reserved[1] != 0 || record.reserved[2] != 0) {
			std::snprintf(text, sizeof text, "record %zu has non-zero reserved bytes", i);
			return text;
		}
		if (i % 2 == 0 && record.kind != 0) {
			std::snprintf(text, sizeof text, "record %zu should be a start record", i);
			return text;
		}
		if (i % 2 == 1 && record.kind != 1 && record.kind != 2) {
			std::snprintf(text, sizeof text, "record %zu should be a shutdown or crash record", i);
			return text;
		}
		if (record.kind == 0) {
			auto boot = std::find_if(boots.begin(), boots.end(),
				[&](time_t bootTime) { return same_boot(record.time, bootTime); });
			if (boot == boots.end()) {
				std::snprintf(text, sizeof text, "start record %zu belongs to no boot", i);
				return text;
			}
			int64 index = boot - boots.begin();
			if (index <= lastBoot) {
				std::snprintf(text, sizeof text,
					"start record %zu is a second entry for boot %" PRId64, i, index);
				return text;
			}
			lastBoot = index;
		}
		auto bootOf = [&](const DiskRecord& start) {
			return std::find_if(boots.begin(), boots.end(), [&](time_t bootTime) {
				return same_boot(start.time, bootTime);
			}) - boots.begin();
		};
		if (record.kind == 2 && i + 1 < log.size() && record.time > log[i + 1].time
			&& !setBack[static_cast<size_t>(bootOf(log[i + 1]))]) {
			std::snprintf(text, sizeof text, "crash record %zu is later than the next start", i);
			return text;
		}
	}
	return {};
}

timespec modification_time(const std::string& path)
{
	struct stat info {};
	return stat(path.c_str(), &info) == 0 ? info.st_mtim : timespec{};
}

bool same_time(const timespec& a, const timespec& b)
{
	return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

void sleep_microseconds(int64 microseconds)
{
	std::this_thread::sleep_for(std::chrono::microseconds(microseconds));
}

// Busy waits, to hit the few microseconds of the start procedure.
void spin_microseconds(int64 microseconds)
{
	auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(microseconds);
	while (std::chrono::steady_clock::now() < until) {
	}
}

bool spin_until(const std::function<bool()>& condition)
{
	auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
	while (!condition()) {
		if (std::chrono::steady_clock::now() > deadline)
			return false;
	}
	return true;
}

struct Options {
	std::string daemon;
	std::string faketime = FAKETIME_LIBRARY;
	std::string strace; // empty: kill -9 before the n-th write is left out
	long cycles = 1000;
	uint64 seed = 0;
	bool seeded = false;
};

std::string utc(time_t when)
{
	char text[32];
	struct tm fields {};
	gmtime_r(&when, &fields);
	strftime(text, sizeof text, "%Y-%m-%d", &fields);
	return text;
}

int usage()
{
	std::fprintf(stderr,
		"usage: daemon_soak UPTRAQD [--cycles N] [--seed S] [--faketime LIB]"
		" [--strace STRACE]\n");
	return 2;
}

// The rules the sidecar of boot facts keeps: every whole line is a fact
// its reader takes (the writer never leaves a damaged one; only a tail
// without its newline may be torn by a kill), and, when start is not -1,
// the boot stamped start has bootId. Answers the first rule broken.
std::string broken_facts_rule(const std::string& path, int64 start, const std::string& bootId)
{
	const std::vector<uint8> bytes = ReadBytes(path);
	const std::string text(bytes.begin(), bytes.end());
	BootFactsTable lines;
	size_t at = 0;
	for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', at)) {
		if (!lines.AddLine(text.substr(at, end - at)))
			return "the facts hold a damaged line: " + text.substr(at, end - at);
		at = end + 1;
	}
	BootFactsTable table;
	table.Load(path);
	if (start == -1)
		return "";
	const BootFacts* facts = table.Find(start);
	if (facts == nullptr || facts->bootId != bootId)
		return "the facts lack this boot's (" + bootId + ", start " + std::to_string(start) + "):\n"
			+ text;
	return "";
}

class Soak {
public:
	explicit Soak(const Options& options);
	// Answers whether every cycle kept every rule.
	bool Run();

private:
	bool Cycle(long cycle);
	bool Fail(long cycle, const std::string& reason, const std::vector<DiskRecord>& before,
		const std::vector<DiskRecord>& after) const;
	void Summarize(double seconds) const;

	Options fOptions;
	std::mt19937_64 fRandom;
	TempDir fDir;
	fake_boot::Daemon fDaemon;
	std::vector<time_t> fBoots;
	std::vector<bool> fSetBack; // whether boot i began with the clock set back
	fake_boot::Daemon fSecond;  // the same log, another runtime directory
	time_t fLatestClock = 0;    // no daemon's clock has read later than this
	long fRestarts = 0;
	long fFreshLogs = 0;
	long fBootCount = 0;
	long fClockBacks = 0;
	std::map<std::string, long> fOutcomes;
};

Soak::Soak(const Options& options)
	: fOptions(options),
	  fRandom(options.seed),
	  fDaemon(options.daemon, options.faketime,
		  {"UPTRAQ_LOG_DIR=" + fDir.Path(), "XDG_RUNTIME_DIR=" + fDir.File("run"),
			  "HOME=" + fDir.Path()}),
	  fSecond(options.daemon, options.faketime,
		  {"UPTRAQ_LOG_DIR=" + fDir.Path(), "XDG_RUNTIME_DIR=" + fDir.File("run2"),
			  "HOME=" + fDir.Path()})
{
	std::filesystem::create_directory(fDir.File("run"));
	std::filesystem::create_directory(fDir.File("run2"));
	std::filesystem::permissions(fDir.File("run2"), std::filesystem::perms::owner_all);
}

bool Soak::Run()
{
	std::printf("daemon soak: %ld cycles of %s, seed %" PRIu64 "\n", fOptions.cycles,
		fOptions.daemon.c_str(), fOptions.seed);
	std::fflush(stdout);
	auto began = std::chrono::steady_clock::now();
	for (long cycle = 1; cycle <= fOptions.cycles; cycle++) {
		if (!Cycle(cycle))
			return false;
	}
	Summarize(std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
	return true;
}

bool Soak::Cycle(long cycle)
{
	const std::string logPath = fDir.File("Uptraq.log");
	const std::string factsPath = fDir.File("Uptraq.facts");
	std::uniform_real_distribution<double> unit(0.0, 1.0);
	if (fBoots.empty()) {
		fBoots.push_back(kFirstBoot);
		fSetBack.push_back(false);
		fBootCount++;
	} else if (unit(fRandom) < kNewBootChance && unit(fRandom) < kClockBackChance
		&& fLatestClock > kFirstBoot + 2 * 86400) {
		// Set back by an hour to a day from the latest clock reading, on a
		// second no boot began on.
		time_t next = fLatestClock - 3600 - static_cast<time_t>(unit(fRandom) * 82800);
		while (std::any_of(fBoots.begin(), fBoots.end(),
			[&](time_t boot) { return std::llabs(boot - next) < 4; }))
			next -= 5;
		fBoots.push_back(next);
		fSetBack.push_back(true);
		fBootCount++;
		fClockBacks++;
	} else if (unit(fRandom) < kNewBootChance) {
		// From three seconds to thirty days after every clock reading so far.
		double gap = std::exp(std::log(3.0) + unit(fRandom) * (std::log(kMostGap) - std::log(3.0)));
		time_t next = fLatestClock + static_cast<time_t>(gap);
		// Every boot lasts at least the real time since boot: a clock that
		// would run past 32 bits begins a fresh log, as on a new machine.
		if (next + fake_boot::SecondsSinceBoot() + 2 * kMostGap > INT32_MAX) {
			std::remove(logPath.c_str());
			fBoots.clear();
			fSetBack.clear();
			fLatestClock = 0;
			next = kFirstBoot;
			fFreshLogs++;
		}
		fBoots.push_back(next);
		fSetBack.push_back(false);
		fBootCount++;
	} else {
		fRestarts++;
	}
	const time_t bootTime = fBoots.back();

	const std::vector<uint8> beforeBytes = ReadBytes(logPath);
	const std::vector<DiskRecord> before = fake_boot::ParseLog(beforeBytes);
	const timespec modifiedBefore = modification_time(logPath);
	std::string state;
	{
		const std::vector<uint8> stateBytes = ReadBytes(fDir.File("uptraqd.boot"));
		state.assign(stateBytes.begin(), stateBytes.end());
	}
	const Expectation expected = expect_start(before, bootTime, modifiedBefore.tv_sec,
		boot_match(before, state, bootTime));
	if (!expected.impossible.empty())
		return Fail(cycle, "the log before is " + expected.impossible, before, before);

	std::vector<int> weights(std::begin(kFaultWeights), std::end(kFaultWeights));
	if (fOptions.strace.empty())
		weights[KILL_AT_WRITE] = weights[DISK_FULL] = weights[FACTS_FULL]
			= weights[KILL_AT_FACTS_WRITE] = 0;
	std::discrete_distribution<int> pick(weights.begin(), weights.end());
	const Fault fault = static_cast<Fault>(pick(fRandom));
	std::uniform_int_distribution<int64> soon(0, 8000);
	std::uniform_int_distribution<int64> atStart(0, 300);
	std::uniform_int_distribution<int64> running(0, 3000);
	std::uniform_int_distribution<size_t> call(0, std::size(kWriteCalls) - 1);
	int64 delay = 0;
	if (fault == KILL_AT_START)
		delay = atStart(fRandom);
	else if (fault == KILL_WHILE_RUNNING || fault >= QUIT)
		delay = running(fRandom);
	else if (fault != KILL_AT_WRITE)
		delay = soon(fRandom);
	std::vector<std::string> wrapper;
	std::string faultName = kFaultNames[fault];
	if (fault == KILL_AT_WRITE) {
		const WriteCall& target = kWriteCalls[call(fRandom)];
		wrapper = {fOptions.strace, "-f", "-qq", "-o", "/dev/null", "-e",
			std::string("trace=") + target.name, "-e",
			std::string("inject=") + target.name
				+ ":signal=SIGKILL:when=" + std::to_string(target.nth)};
		faultName
			= "kill -9 on entering " + std::string(target.name) + " #" + std::to_string(target.nth);
	} else if (fault == DISK_FULL) {
		wrapper = {fOptions.strace, "-f", "-qq", "-o", "/dev/null", "-P", logPath, "-e",
			"trace=pwrite64", "-e", "inject=pwrite64:error=ENOSPC:when=1"};
	} else if (fault == FACTS_FULL) {
		wrapper = {fOptions.strace, "-f", "-qq", "-o", "/dev/null", "-P", factsPath, "-e",
			"trace=pwrite64", "-e", "inject=pwrite64:error=ENOSPC:when=1+"};
	} else if (fault == KILL_AT_FACTS_WRITE) {
		const WriteCall& target = kFactsCalls[call(fRandom) % std::size(kFactsCalls)];
		wrapper = {fOptions.strace, "-f", "-qq", "-o", "/dev/null", "-P", factsPath, "-e",
			std::string("trace=") + target.name, "-e",
			std::string("inject=") + target.name + ":signal=SIGKILL:when=1"};
		faultName = "kill -9 on entering the facts' " + std::string(target.name);
	}

	std::vector<uint8> own;          // this boot's start record, as the running log held it
	std::vector<DiskRecord> cutBase; // the records a cut left
	auto began = std::chrono::steady_clock::now();
	std::unique_ptr<ChildProcess> daemon = fDaemon.StartInBoot(bootTime, wrapper);
	const time_t firstClock = bootTime + fDaemon.FakeOffset();
	auto blocked = [&] { return daemon->Blocks(SIGTERM); };
	// Running, with this boot's start record at the log's end.
	auto recording = [&] {
		if (!daemon->Blocks(SIGTERM))
			return false;
		const std::vector<DiskRecord> log = fake_boot::ParseLog(ReadBytes(logPath));
		return !log.empty() && log.back().kind == 0 && same_boot(log.back().time, bootTime);
	};
	int expectedStatus = 0;
	switch (fault) {
		case KILL_AT_ONCE:
			daemon->Signal(SIGKILL);
			expectedStatus = 128 + SIGKILL;
			break;
		case KILL_SOON:
			sleep_microseconds(delay);
			daemon->Signal(SIGKILL);
			expectedStatus = 128 + SIGKILL;
			break;
		case KILL_AT_START:
			if (!spin_until(blocked))
				return Fail(cycle, "the daemon never blocked its signals", before, before);
			spin_microseconds(delay);
			daemon->Signal(SIGKILL);
			expectedStatus = 128 + SIGKILL;
			break;
		case KILL_AT_WRITE:
		case KILL_AT_FACTS_WRITE: {
			// The start procedure may make fewer calls than n: then the
			// quit request makes the rest.
			pid_t traced = -1;
			auto startedOrDead = [&] {
				if (!daemon->Running())
					return true;
				traced = fake_boot::FirstChild(daemon->Pid());
				return traced > 0 && ProcessBlocks(traced, SIGTERM);
			};
			if (!WaitFor(startedOrDead))
				return Fail(cycle, "the traced daemon never blocked its signals", before, before);
			if (daemon->Running())
				kill(traced, SIGTERM);
			expectedStatus = -1; // either
			break;
		}
		case KILL_WHILE_RUNNING:
			if (!WaitFor(blocked))
				return Fail(cycle, "the daemon never blocked its signals", before, before);
			sleep_microseconds(delay);
			daemon->Signal(SIGKILL);
			expectedStatus = 128 + SIGKILL;
			break;
		case TERM_SOON:
			sleep_microseconds(delay);
			daemon->Signal(SIGTERM);
			expectedStatus = -1; // either
			break;
		case QUIT:
			if (!WaitFor(blocked))
				return Fail(cycle, "the daemon never blocked its signals", before, before);
			sleep_microseconds(delay);
			daemon->Signal(SIGTERM);
			break;
		case SECOND_DAEMON: {
			if (!WaitFor(recording))
				return Fail(cycle, "the daemon never blocked its signals", before, before);
			const std::vector<uint8> running = ReadBytes(logPath);
			// In a boot of its own, it would add a crash record.
			std::unique_ptr<ChildProcess> second = fSecond.StartInBoot(fLatestClock + 86400);
			const int secondStatus = second->Wait(std::chrono::seconds(20));
			if (secondStatus != 1)
				return Fail(cycle,
					"a second daemon on the log ended with " + std::to_string(secondStatus), before,
					fake_boot::ParseLog(ReadBytes(logPath)));
			if (ReadBytes(logPath) != running)
				return Fail(cycle, "a second daemon changed the log", fake_boot::ParseLog(running),
					fake_boot::ParseLog(ReadBytes(logPath)));
			daemon->Signal(SIGTERM);
			break;
		}
		case DELETE_WHILE_RUNNING:
		case CUT_WHILE_RUNNING: {
			if (!WaitFor(recording))
				return Fail(cycle, "the daemon never blocked its signals", before, before);
			std::vector<uint8> running = ReadBytes(logPath);
			if (running.size() < 8)
				return Fail(cycle, "a running daemon's log holds no record", before, before);
			own.assign(running.end() - 8, running.end());
			std::uniform_int_distribution<size_t> length(0, running.size() - 1);
			const size_t keep = fault == DELETE_WHILE_RUNNING ? 0 : length(fRandom);
			if (fault == DELETE_WHILE_RUNNING) {
				std::remove(logPath.c_str());
			} else {
				if (truncate(logPath.c_str(), static_cast<off_t>(keep)) != 0)
					return Fail(cycle, "cannot cut the log", before, before);
				// Stamped as the daemon's machine would stamp it.
				timespec now{};
				clock_gettime(CLOCK_REALTIME, &now);
				const timespec times[2] = {{0, UTIME_OMIT}, {fDaemon.FakeTimeAt(now), 0}};
				utimensat(AT_FDCWD, logPath.c_str(), times, 0);
			}
			running.resize(keep / 8 * 8);
			cutBase = fake_boot::ParseLog(running);
			daemon->Signal(SIGTERM);
			break;
		}
		case DISK_FULL:
		case FACTS_FULL: {
			pid_t traced = -1;
			auto started = [&] {
				traced = fake_boot::FirstChild(daemon->Pid());
				return traced > 0 && ProcessBlocks(traced, SIGTERM);
			};
			if (!WaitFor(started))
				return Fail(cycle, "the traced daemon never blocked its signals", before, before);
			sleep_microseconds(delay);
			kill(traced, SIGTERM);
			break;
		}
		case FACTS_DELETED:
			if (!WaitFor(recording))
				return Fail(cycle, "the daemon never blocked its signals", before, before);
			std::remove(factsPath.c_str());
			daemon->Signal(SIGTERM);
			break;
		case FAULT_COUNT:
			break;
	}
	const int status = daemon->Wait(std::chrono::seconds(20));
	const double seconds
		= std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
	const time_t lastClock = firstClock + static_cast<time_t>(std::ceil(seconds)) + 1;
	fLatestClock = std::max(fLatestClock, lastClock);

	// The kernel stamps each write with the real clock. The daemon's machine
	// has one clock: restamp the file with the fake time of its last change.
	const timespec modifiedAfter = modification_time(logPath);
	if (!same_time(modifiedAfter, modifiedBefore)) {
		const timespec times[2] = {{0, UTIME_OMIT}, {fDaemon.FakeTimeAt(modifiedAfter), 0}};
		utimensat(AT_FDCWD, logPath.c_str(), times, 0);
	}

	const std::vector<uint8> afterBytes = ReadBytes(logPath);
	const std::vector<DiskRecord> after = fake_boot::ParseLog(afterBytes);
	char text[160];
	if (status == -1)
		return Fail(cycle, "the daemon did not end", before, after);
	const int killedBy = fault == TERM_SOON ? 128 + SIGTERM : 128 + SIGKILL;
	if (expectedStatus == -1 ? status != 0 && status != killedBy : status != expectedStatus) {
		std::snprintf(text, sizeof text, "%s: exit status %d, expected %d", faultName.c_str(),
			status, expectedStatus);
		return Fail(cycle, text, before, after);
	}

	const Step shutdown{1, firstClock - 1, lastClock};
	if (fault == DELETE_WHILE_RUNNING || fault == CUT_WHILE_RUNNING) {
		// This boot's start record again (after a crash record where the
		// cut left another boot's start at the end), then the shutdown.
		Expectation again;
		again.base = cutBase;
		const DiskRecord ownRecord = fake_boot::ParseLog(own).front();
		const Step ownStep{0, ownRecord.time, ownRecord.time};
		if (!cutBase.empty() && cutBase.back().kind == 0
			&& std::memcmp(&cutBase.back(), &ownRecord, sizeof ownRecord) != 0)
			again.script = {{2, ownRecord.time, ownRecord.time}, ownStep, shutdown};
		else if (!cutBase.empty()
			&& std::memcmp(&cutBase.back(), &ownRecord, sizeof ownRecord) == 0)
			again.script = {shutdown};
		else
			again.script = {ownStep, shutdown};
		if (status != 0
			|| steps_done(after, again, again.script) != static_cast<int>(again.script.size()))
			return Fail(cycle, faultName + ": the entry was not kept whole", cutBase, after);
		fOutcomes[faultName + ": start written again, shutdown recorded"]++;
		const std::string rule = broken_rule(afterBytes, fBoots, fSetBack);
		if (!rule.empty())
			return Fail(cycle, rule, before, after);
		const std::string factsRule = broken_facts_rule(factsPath, -1, "");
		return factsRule.empty() || Fail(cycle, factsRule, before, after);
	}

	// A daemon killed while it quits may have written its shutdown record.
	std::vector<Step> script = expected.script;
	// A failed first write of a quit without a start procedure's write was
	// the shutdown record's.
	if ((status == 0 && !(fault == DISK_FULL && script.empty())) || fault == KILL_AT_WRITE
		|| fault == KILL_AT_FACTS_WRITE)
		script.push_back(shutdown);
	const int done = steps_done(after, expected, script);
	std::string outcome;
	if (status == 0) {
		if (done != static_cast<int>(script.size()))
			return Fail(cycle, "a clean quit did not end with this boot's shutdown record", before,
				after);
		outcome = script.empty() || script.back().kind != 1 ? "shutdown write failed"
															: "shutdown recorded";
	} else if (expected.takesBackShutdown && same_records(after, before)) {
		outcome = "log untouched";
	} else if (done > static_cast<int>(expected.script.size())) {
		outcome = "killed after its shutdown record";
	} else if (done < 0) {
		return Fail(cycle, "a killed daemon left a log its start procedure never makes", before,
			after);
	} else if (done == 0) {
		if (expected.takesBackShutdown)
			outcome = "shutdown taken back";
		else
			outcome = expected.script.empty() ? "entry continued" : "log untouched";
	} else {
		outcome = after.back().kind == 2 ? "crash recorded, start not yet" : "start recorded";
	}
	fOutcomes[faultName + ": " + outcome]++;

	const std::string rule = broken_rule(afterBytes, fBoots, fSetBack);
	if (!rule.empty())
		return Fail(cycle, rule, before, after);
	// A clean quit that wrote its start (no fault on either file) leaves
	// this boot's facts under its start record.
	const bool factsKept = status == 0 && (fault == QUIT || fault == SECOND_DAEMON);
	const std::string factsRule = broken_facts_rule(factsPath,
		factsKept && after.size() >= 2 ? static_cast<int64>(after[after.size() - 2].time) : -1,
		"fake-boot-" + std::to_string(bootTime));
	return factsRule.empty() || Fail(cycle, factsRule, before, after);
}

bool Soak::Fail(long cycle, const std::string& reason, const std::vector<DiskRecord>& before,
	const std::vector<DiskRecord>& after) const
{
	std::printf("daemon soak FAILED in cycle %ld (seed %" PRIu64 "): %s\n", cycle, fOptions.seed,
		reason.c_str());
	std::printf("  boot time %ld (boot %zu)\n", static_cast<long>(fBoots.back()),
		fBoots.size() - 1);
	std::printf("  log before: %s\n", Describe(before).c_str());
	std::printf("  log after:  %s\n", Describe(after).c_str());
	return false;
}

void Soak::Summarize(double seconds) const
{
	const std::vector<DiskRecord> log = fake_boot::ParseLog(ReadBytes(fDir.File("Uptraq.log")));
	long crashes
		= std::count_if(log.begin(), log.end(), [](const DiskRecord& r) { return r.kind == 2; });
	std::printf("daemon soak passed: %ld cycles in %.1f s, %ld boots (%ld with the clock set back),"
				" %ld restarts within a boot\n",
		fOptions.cycles, seconds, fBootCount, fClockBacks, fRestarts);
	std::printf("  last log: %zu records, %zu entries, %ld crash records, boots %s to %s%s\n",
		log.size(), (log.size() + 1) / 2, crashes, utc(fBoots.front()).c_str(),
		utc(fBoots.back()).c_str(),
		fFreshLogs > 0 ? (" (after " + std::to_string(fFreshLogs) + " fresh logs)").c_str() : "");
	for (const auto& [name, count] : fOutcomes)
		std::printf("  %5ld  %s\n", count, name.c_str());
	if (fOptions.strace.empty())
		std::printf("  (no strace: no kill on entering a write call)\n");
}

} // namespace

int main(int argc, char** argv)
{
	Options options;
	for (int i = 1; i < argc; i++) {
		std::string arg = argv[i];
		if (arg == "--cycles" && i + 1 < argc) {
			options.cycles = std::strtol(argv[++i], nullptr, 10);
		} else if (arg == "--seed" && i + 1 < argc) {
			options.seed = std::strtoull(argv[++i], nullptr, 10);
			options.seeded = true;
		} else if (arg == "--faketime" && i + 1 < argc) {
			options.faketime = argv[++i];
		} else if (arg == "--strace" && i + 1 < argc) {
			options.strace = argv[++i];
		} else if (!arg.empty() && arg[0] != '-' && options.daemon.empty()) {
			options.daemon = arg;
		} else {
			return usage();
		}
	}
	if (options.daemon.empty() || options.cycles < 1)
		return usage();
	if (!options.seeded)
		options.seed = std::random_device()();
	if (options.strace.empty() && access("/usr/bin/strace", X_OK) == 0)
		options.strace = "/usr/bin/strace";
	if (!options.strace.empty() && access(options.strace.c_str(), X_OK) != 0) {
		std::fprintf(stderr, "daemon_soak: cannot run %s\n", options.strace.c_str());
		return 2;
	}
	Soak soak(options);
	return soak.Run() ? 0 : 1;
}
