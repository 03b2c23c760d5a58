// The real uptraqd against what happens to a machine, its users and its
// clock: arguments, a second daemon on the same log, the log deleted, cut,
// torn, full, read-only, a link or a FIFO, clock steps and the years past
// 2038. After each the log alternates start, end from its first record,
// holds one entry per boot and no false crash, and keeps what was written.
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include "InitSystem.h"
#include "Process.h"
#include "TempDir.h"

namespace {

const time_t kBootDay = 946684800; // 2000-01-01 00:00:00 UTC
const uid_t kOtherUser = 65534;

struct Rec {
	int64 time;
	int8 kind;
};

std::vector<Rec> parse(const std::vector<uint8>& bytes)
{
	std::vector<Rec> records;
	for (size_t at = 0; at + 8 <= bytes.size(); at += 8) {
		uint32 time = 0;
		for (int i = 3; i >= 0; i--)
			time = time << 8 | bytes[at + i];
		records.push_back({time, static_cast<int8>(bytes[at + 4])});
	}
	return records;
}

std::vector<uint8> bytes_of(const std::vector<Rec>& records)
{
	std::vector<uint8> bytes;
	for (const Rec& r : records) {
		const uint32 time = static_cast<uint32>(r.time);
		for (int i = 0; i < 4; i++)
			bytes.push_back(static_cast<uint8>(time >> (8 * i)));
		bytes.insert(bytes.end(), {static_cast<uint8>(r.kind), 0, 0, 0});
	}
	return bytes;
}

std::string read_text(const std::string& path)
{
	std::ifstream in(path);
	return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int64 since_boot()
{
	timespec now{};
	clock_gettime(CLOCK_BOOTTIME, &now);
	return now.tv_sec;
}

// How one daemon is started; empty strings keep the test's environment.
struct Launch {
	std::string bootId = "first";
	std::string runtime; // XDG_RUNTIME_DIR
	bool asOtherUser = false;
	std::vector<std::string> arguments;
	std::string logDir;

	Launch& Boot(std::string id)
	{
		bootId = std::move(id);
		return *this;
	}
	Launch& Runtime(std::string dir, bool other)
	{
		runtime = std::move(dir);
		asOtherUser = other;
		return *this;
	}
	Launch& Arguments(std::vector<std::string> list)
	{
		arguments = std::move(list);
		return *this;
	}
	Launch& LogDir(std::string dir)
	{
		logDir = std::move(dir);
		return *this;
	}
	// Without XDG_RUNTIME_DIR, with TMPDIR at dir.
	Launch& Tmp(std::string dir)
	{
		tmpDir = std::move(dir);
		return *this;
	}
	std::string tmpDir;
	// Standard error into this file instead of Err(), so that two daemons at
	// once do not write over each other's words.
	Launch& ErrTo(std::string path)
	{
		errFile = std::move(path);
		return *this;
	}
	std::string errFile;
};

// Holds an flock on path, as a running copy holds its lock file.
class LockHolder {
public:
	explicit LockHolder(const std::string& path)
		: fFd(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600))
	{
		if (fFd >= 0)
			flock(fFd, LOCK_EX | LOCK_NB);
	}
	~LockHolder()
	{
		if (fFd >= 0)
			close(fFd);
	}

private:
	int fFd;
};

pid_t first_child(pid_t parent)
{
	const std::string task = std::to_string(parent);
	std::ifstream children("/proc/" + task + "/task/" + task + "/children");
	long pid = -1;
	children >> pid;
	return static_cast<pid_t>(pid);
}

class DaemonIntegrity : public testing::Test {
protected:
	// Starts uptraqd with its real-time clock starting at present, its
	// standard output and error in files of their own.
	std::unique_ptr<ChildProcess> Start(time_t present, const Launch& run = Launch())
	{
		char fake[64];
		struct tm fields {};
		gmtime_r(&present, &fields);
		strftime(fake, sizeof fake, "FAKETIME=@%Y-%m-%d %H:%M:%S", &fields);
		const std::string idFile = env.Dir().File("boot_id." + run.bootId);
		WriteBytes(idFile, std::vector<uint8>(run.bootId.begin(), run.bootId.end()));
		chmod(idFile.c_str(), 0644);
		// libfaketime cannot share its state with another user: that daemon
		// runs on the real clock.
		std::vector<std::string> extra = {"TZ=UTC", "UPTRAQ_BOOT_ID_FILE=" + idFile};
		if (!run.asOtherUser)
			extra.insert(extra.end(),
				{"LD_PRELOAD=" FAKETIME_LIBRARY, fake, "FAKETIME_DONT_FAKE_MONOTONIC=1",
					"NO_FAKE_STAT=1"});
		if (!run.runtime.empty())
			extra.push_back("XDG_RUNTIME_DIR=" + run.runtime);
		if (!run.logDir.empty())
			extra.push_back("UPTRAQ_LOG_DIR=" + run.logDir);
		if (!run.tmpDir.empty())
			extra.insert(extra.end(), {"TMPDIR=" + run.tmpDir, "XDG_RUNTIME_DIR="});
		std::string command = "exec ";
		if (run.asOtherUser)
			command += "setpriv --reuid=" + std::to_string(kOtherUser)
				+ " --regid=" + std::to_string(kOtherUser) + " --clear-groups ";
		command += "\"$0\" \"$@\" >" + Out() + " 2>" + (run.errFile.empty() ? Err() : run.errFile);
		std::vector<std::string> arguments = {"-c", command, UPTRAQD_PATH};
		if (!run.asOtherUser)
			fSinceAtStart[present] = since_boot();
		arguments.insert(arguments.end(), run.arguments.begin(), run.arguments.end());
		return std::make_unique<ChildProcess>("/bin/sh", extra, arguments);
	}

	std::string Out() const { return env.Dir().File("out"); }
	std::string Err() const { return env.Dir().File("err"); }
	std::vector<Rec> Log() const { return parse(ReadBytes(env.LogPath())); }

	// Waits until the daemon receives its signals through its loop and the
	// log holds records records.
	void WaitRunning(ChildProcess& daemon, size_t records)
	{
		ASSERT_TRUE(WaitFor([&] { return daemon.Blocks(SIGTERM) && Log().size() == records; }))
			<< "log of " << Log().size() << " records; stderr: " << read_text(Err());
	}

	static void Quit(ChildProcess& daemon)
	{
		daemon.Signal(SIGTERM);
		EXPECT_EQ(daemon.Wait(), 0);
	}

	// The boot time the daemon computes with its clock starting at present.
	// The daemon's clock starts at present when it starts, whenever that is.
	int64 BootTime(time_t present) const
	{
		auto started = fSinceAtStart.find(present);
		return present - (started != fSinceAtStart.end() ? started->second : since_boot());
	}
	// The seconds since the daemon started at present.
	int64 RanFor(time_t present) const { return since_boot() - fSinceAtStart.at(present); }

	// The log alternates start, end from its first record, every start
	// record's time is one of the boots' times (within two seconds), and
	// no boot has two entries.
	void ExpectWhole(const std::vector<int64>& boots)
	{
		const std::vector<Rec> log = Log();
		size_t boot = 0;
		for (size_t i = 0; i < log.size(); i++) {
			SCOPED_TRACE("record " + std::to_string(i));
			if (i % 2 == 1) {
				EXPECT_TRUE(log[i].kind == 1 || log[i].kind == 2);
				continue;
			}
			ASSERT_EQ(log[i].kind, 0);
			while (boot < boots.size() && std::llabs(log[i].time - boots[boot]) > 2)
				boot++;
			ASSERT_LT(boot, boots.size()) << "a start record of no boot, or a second entry";
			boot++;
		}
	}

	IsolatedEnvironment env;
	std::map<time_t, int64> fSinceAtStart;
};

TEST_F(DaemonIntegrity, ArgumentsAnswerWithoutTouchingTheLog)
{
	struct ArgumentCase {
		std::vector<std::string> arguments;
		int status;
		const char* out;
		const char* err;
	};
	const ArgumentCase cases[] = {
		{{"--help"}, 0, "Usage: uptraqd [--help] [--version] [--check]\n", ""},
		{{"--version"}, 0, "uptraqd 0.6.0\n", ""},
		{{"--bogus"}, 2, "", "Usage: uptraqd"},
		{{"now"}, 2, "", "uptraqd: unexpected argument 'now'\nUsage: uptraqd"},
	};
	for (const ArgumentCase& c : cases) {
		SCOPED_TRACE(c.arguments[0]);
		auto daemon = Start(kBootDay, Launch().Arguments(c.arguments));
		EXPECT_EQ(daemon->Wait(), c.status);
		EXPECT_EQ(read_text(Out()).rfind(c.out, 0), 0u) << read_text(Out());
		EXPECT_NE(read_text(Err()).find(c.err), std::string::npos) << read_text(Err());
		EXPECT_FALSE(FileExists(env.LogPath()));
	}
}

// Given a state directory the daemon cannot write, it says why once,
// records all the same, and --check says the protection is off; once the
// state is written --check says it is on.
TEST_F(DaemonIntegrity, ALostProtectionIsSaidAndCheckShowsIt)
{
	const std::string state = env.Dir().File("uptraqd.boot");
	ASSERT_EQ(mkdir(state.c_str(), 0755), 0);
	auto check = [&](int status, const std::string& says) {
		auto run = Start(kBootDay, Launch().Arguments({"--check"}));
		EXPECT_EQ(run->Wait(), status);
		EXPECT_NE(read_text(Out()).find(says), std::string::npos) << read_text(Out());
	};
	check(1, "uptraqd: no log at " + env.LogPath());
	{
		auto daemon = Start(kBootDay);
		WaitRunning(*daemon, 1);
		ASSERT_TRUE(WaitFor([&] { return !read_text(Err()).empty(); }));
		EXPECT_EQ(read_text(Err()),
			"cannot write " + state
				+ ": it is a directory; until it is "
				  "written, a restart of uptraqd within this boot after the clock was set may "
				  "record "
				  "a false crash and a second entry\n");
		Quit(*daemon);
	}
	check(1, "has no running entry: uptraqd is not recording");
	auto daemon = Start(kBootDay);
	WaitRunning(*daemon, 1);
	// Why, the daemon said where this machine's init system keeps its words.
	const std::string said = SystemdRuns()
		? "the service's log: journalctl -u uptraqd"
		: "its standard error, which scripts/run.sh keeps in /var/log/uptraqd.err";
	check(1,
		"uptraqd: not protected: " + state + " does not keep this boot's start record (see " + said
			+ " for why)");
	Quit(*daemon);
	ASSERT_EQ(rmdir(state.c_str()), 0);
	auto protectedDaemon = Start(kBootDay);
	WaitRunning(*protectedDaemon, 1);
	ASSERT_TRUE(WaitFor([&] { return FileExists(state); }));
	check(0, "uptraqd: protected: " + state + " keeps this boot's start record");
	Quit(*protectedDaemon);
}

// Given two daemons on one log with different runtime directories (so the
// launch lock does not see them), root and another user in either order,
// the second refuses with one line that names the first's process, and the
// log holds one entry.
TEST_F(DaemonIntegrity, SecondDaemonOnTheSameLogIsRefused)
{
	chmod(env.Dir().Path().c_str(), 0777);
	struct TwoCase {
		const char* name;
		bool firstAsUser;
		bool secondAsUser;
	};
	const TwoCase cases[] = {
		{"root then root", false, false},
		{"root then another user", false, true},
		{"another user then root", true, false},
	};
	for (const TwoCase& c : cases) {
		SCOPED_TRACE(c.name);
		std::remove(env.LogPath().c_str());
		auto runtime = [&](const char* leaf, bool asUser) {
			const std::string dir = env.Dir().File(leaf + std::to_string(&c - cases));
			std::filesystem::create_directory(dir);
			chmod(dir.c_str(), 0700);
			EXPECT_EQ(chown(dir.c_str(), asUser ? kOtherUser : 0, asUser ? kOtherUser : 0), 0);
			return dir;
		};
		auto first = Start(kBootDay, Launch().Runtime(runtime("r1", c.firstAsUser), c.firstAsUser));
		WaitRunning(*first, 1);
		const std::vector<uint8> before = ReadBytes(env.LogPath());
		const std::string secondErr = env.Dir().File("second.err");
		auto second = Start(kBootDay + 86400,
			Launch()
				.Boot("second")
				.Runtime(runtime("r2", c.secondAsUser), c.secondAsUser)
				.ErrTo(secondErr));
		EXPECT_EQ(second->Wait(), 1);
		EXPECT_EQ(read_text(secondErr),
			"uptraqd: " + env.LogPath() + " is in use by another uptraqd (process "
				+ std::to_string(first->Pid()) + ")\n");
		EXPECT_EQ(ReadBytes(env.LogPath()), before);
		Quit(*first);
		EXPECT_EQ(Log().size(), 2u);
		ExpectWhole({BootTime(c.firstAsUser ? time(nullptr) : kBootDay)});
	}
}

// Given the log deleted, cut or torn while the daemon runs, the shutdown
// record still follows this boot's start record, written again first.
TEST_F(DaemonIntegrity, LogDeletedOrCutWhileRunningKeepsTheEntry)
{
	const std::vector<uint8> history = bytes_of({{kBootDay - 86400, 0}, {kBootDay - 80000, 1}});
	struct ChangeCase {
		const char* name;
		std::function<void(const std::string&)> change;
		size_t kept; // records of the history left
	};
	const ChangeCase cases[] = {
		{"deleted", [](const std::string& p) { std::remove(p.c_str()); }, 0},
		{"cut to nothing", [](const std::string& p) { ASSERT_EQ(truncate(p.c_str(), 0), 0); }, 0},
		{"cut into this boot's start",
			[](const std::string& p) { ASSERT_EQ(truncate(p.c_str(), 19), 0); }, 2},
	};
	for (const ChangeCase& c : cases) {
		SCOPED_TRACE(c.name);
		WriteBytes(env.LogPath(), history);
		auto daemon = Start(kBootDay);
		WaitRunning(*daemon, 3);
		c.change(env.LogPath());
		Quit(*daemon);
		const std::vector<Rec> log = Log();
		ASSERT_EQ(log.size(), c.kept + 2);
		EXPECT_EQ(ReadBytes(env.LogPath()).size() % 8, 0u);
		EXPECT_EQ(log[c.kept].kind, 0);
		EXPECT_NEAR(log[c.kept].time, BootTime(kBootDay), 2);
		EXPECT_EQ(log[c.kept + 1].kind, 1);
		ExpectWhole({kBootDay - 86400, BootTime(kBootDay)});
	}
}

TEST_F(DaemonIntegrity, TornTailIsCutBeforeTheStartRecord)
{
	std::vector<uint8> torn = bytes_of({{kBootDay - 86400, 0}, {kBootDay - 80000, 1}});
	torn.insert(torn.end(), {1, 2, 3});
	WriteBytes(env.LogPath(), torn);
	auto daemon = Start(kBootDay);
	WaitRunning(*daemon, 3);
	Quit(*daemon);
	EXPECT_EQ(ReadBytes(env.LogPath()).size(), 32u);
	ExpectWhole({kBootDay - 86400, BootTime(kBootDay)});
}

// Given a start record that cannot be written (a full or read-only file
// system), the daemon says why, keeps running, and records the start and
// the shutdown once it can.
TEST_F(DaemonIntegrity, FailedStartIsReportedAndRetried)
{
	const std::string mount = env.Dir().File("small");
	std::filesystem::create_directory(mount);
	if (::mount("tmpfs", mount.c_str(), "tmpfs", 0, "size=64k") != 0)
		GTEST_SKIP() << "cannot mount a tmpfs here";
	struct FailCase {
		const char* name;
		std::function<void()> fault;
		std::function<void()> mend;
		const char* reason;
	};
	const std::string filler = mount + "/filler";
	const FailCase cases[] = {
		{"disk full",
			[&] {
				std::ofstream out(filler, std::ios::binary);
				std::vector<char> block(4096, 'x');
				while (out.write(block.data(), block.size()))
					;
			},
			[&] { std::remove(filler.c_str()); }, "No space left on device"},
		{"read-only",
			[&] {
				ASSERT_EQ(::mount(nullptr, mount.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr),
					0);
			},
			[&] { ASSERT_EQ(::mount(nullptr, mount.c_str(), nullptr, MS_REMOUNT, "size=64k"), 0); },
			"Read-only file system"},
	};
	for (const FailCase& c : cases) {
		SCOPED_TRACE(c.name);
		std::remove((mount + "/Uptraq.log").c_str());
		c.fault();
		auto daemon = Start(kBootDay, Launch().LogDir(mount));
		ASSERT_TRUE(WaitFor([&] { return read_text(Err()).find(c.reason) != std::string::npos; }))
			<< read_text(Err());
		EXPECT_NE(read_text(Err()).find(mount + "/Uptraq.log"), std::string::npos);
		EXPECT_TRUE(daemon->Running());
		EXPECT_EQ(ReadBytes(mount + "/Uptraq.log").size(), 0u);
		c.mend();
		Quit(*daemon);
		const std::vector<Rec> log = parse(ReadBytes(mount + "/Uptraq.log"));
		ASSERT_EQ(log.size(), 2u);
		EXPECT_EQ(log[0].kind, 0);
		EXPECT_NEAR(log[0].time, BootTime(kBootDay), 2);
		EXPECT_EQ(log[1].kind, 1);
	}
	umount2(mount.c_str(), MNT_DETACH);
}

// Given, as root, the log or its sidecar made a hard link to a file of
// another user (who may make such a link in a shared directory, and so
// choose what the service writes into), the daemon writes nothing into that
// file and says why; a hard link of the directory's owner, as an import's
// kept log is, stays writable.
TEST_F(DaemonIntegrity, AHardLinkToAnotherUsersFileIsNotWrittenThrough)
{
	if (geteuid() != 0)
		GTEST_SKIP() << "needs root, to link another user's file";
	const std::string victim = env.Dir().File("victim");
	const std::vector<uint8> content = bytes_of({{kBootDay - 86400, 0}});
	const std::string facts = env.Dir().File("Uptraq.facts");
	for (const std::string& linked : {env.LogPath(), facts}) {
		SCOPED_TRACE(linked);
		std::filesystem::remove(env.LogPath());
		std::filesystem::remove(facts);
		WriteBytes(victim, content);
		ASSERT_EQ(chown(victim.c_str(), kOtherUser, kOtherUser), 0);
		ASSERT_EQ(link(victim.c_str(), linked.c_str()), 0);
		const std::string says = linked + " is a hard link of user " + std::to_string(kOtherUser)
			+ ", who does not own its directory; nothing is written through another user's link";
		auto daemon = Start(kBootDay);
		ASSERT_TRUE(WaitFor([&] { return read_text(Err()).find(says) != std::string::npos; }))
			<< read_text(Err());
		Quit(*daemon);
		EXPECT_EQ(ReadBytes(victim), content);
		std::filesystem::remove(linked);
	}
	std::filesystem::remove(env.LogPath());
	std::filesystem::remove(facts);
	WriteBytes(env.LogPath(), content);
	ASSERT_EQ(link(env.LogPath().c_str(), (env.LogPath() + ".before-import").c_str()), 0);
	auto daemon = Start(kBootDay);
	WaitRunning(*daemon, 3);
	Quit(*daemon);
}

// Given a log 8 bytes short of the 64 MiB its readers load, ending in a run
// that crashed, the daemon writes the crash record that fits and not this
// boot's start: the log never passes the cap, the refusal is said once, and
// --check says why nothing records.
TEST_F(DaemonIntegrity, ALogAtItsCapIsNeverPassed)
{
	const off_t cap = off_t{64} << 20;
	{
		std::vector<Rec> pair = {{kBootDay - 90000, 0}, {kBootDay - 89000, 1}};
		const std::vector<uint8> pairBytes = bytes_of(pair);
		std::ofstream out(env.LogPath(), std::ios::binary | std::ios::trunc);
		for (off_t at = 0; at + 16 <= cap - 8; at += 16)
			out.write(reinterpret_cast<const char*>(pairBytes.data()), 16);
		out.write(reinterpret_cast<const char*>(pairBytes.data()), 8);
	}
	ASSERT_EQ(std::filesystem::file_size(env.LogPath()), static_cast<uintmax_t>(cap - 8));
	const std::string refusal = "cannot record this boot's start: the log would pass 64 MiB";
	auto daemon = Start(kBootDay, Launch().Boot("second"));
	ASSERT_TRUE(WaitFor([&] { return read_text(Err()).find(refusal) != std::string::npos; }))
		<< read_text(Err());
	EXPECT_TRUE(daemon->Running());
	EXPECT_EQ(std::filesystem::file_size(env.LogPath()), static_cast<uintmax_t>(cap));
	const std::vector<Rec> log = Log();
	EXPECT_EQ(log.back().kind, 2) << "the crashed run is ended";

	auto check = Start(kBootDay,
		Launch().Boot("second").Arguments({"--check"}).ErrTo(env.Dir().File("check.err")));
	EXPECT_EQ(check->Wait(), 1);
	EXPECT_NE(read_text(Out()).find(env.LogPath() + " is full: 64 MiB, the most its readers load"),
		std::string::npos)
		<< read_text(Out());

	Quit(*daemon);
	EXPECT_EQ(std::filesystem::file_size(env.LogPath()), static_cast<uintmax_t>(cap));
	const std::string said = read_text(Err());
	EXPECT_EQ(said.find(refusal), said.rfind(refusal)) << "said once: " << said;
}

// Given a symbolic link or a FIFO at the log's path, the daemon opens
// nothing through it and does not hang.
TEST_F(DaemonIntegrity, LinkOrFifoAtTheLogPathIsRefused)
{
	const std::string target = env.Dir().File("target");
	const std::vector<uint8> content = bytes_of({{kBootDay - 86400, 0}});
	for (bool link : {true, false}) {
		SCOPED_TRACE(link ? "symbolic link" : "FIFO");
		WriteBytes(target, content);
		std::filesystem::remove(env.LogPath());
		ASSERT_EQ(link ? symlink(target.c_str(), env.LogPath().c_str())
					   : mkfifo(env.LogPath().c_str(), 0644),
			0);
		auto daemon = Start(kBootDay);
		ASSERT_TRUE(WaitFor([&] { return daemon->Blocks(SIGTERM) && !read_text(Err()).empty(); }));
		Quit(*daemon);
		EXPECT_EQ(read_text(Err()),
			env.LogPath() + ": cannot open it for writing: "
				+ (link ? "Too many levels of symbolic links\n" : "Not a regular file\n"));
		EXPECT_EQ(ReadBytes(target), content);
	}
	std::filesystem::remove(env.LogPath());
}

// Given the clock stepped back or forward between boots and within one,
// the boot id keeps one entry per boot and every clean shutdown clean.
TEST_F(DaemonIntegrity, ClockStepsMakeNoFalseCrashNorSecondEntry)
{
	struct Step {
		const char* bootId;
		time_t present;
	};
	const Step steps[] = {
		{"one", kBootDay}, {"one", kBootDay + 3 * 3600}, // forward within the boot
		{"two", kBootDay - 86400},                       // back a day at the next boot
		{"two", kBootDay - 86400 - 7200},                // back within the boot
		{"three", kBootDay + 30 * 86400},                // forward at the next boot
	};
	for (const Step& step : steps) {
		SCOPED_TRACE(std::string(step.bootId) + " at " + std::to_string(step.present));
		const size_t before = Log().size();
		auto daemon = Start(step.present, Launch().Boot(step.bootId));
		// A restart within the boot takes its shutdown record back.
		const bool sameBoot = &step != steps && std::string(step.bootId) == (&step - 1)->bootId;
		WaitRunning(*daemon, sameBoot ? before - 1 : before + 1);
		Quit(*daemon);
	}
	const std::vector<Rec> log = Log();
	ASSERT_EQ(log.size(), 6u) << "one entry per boot";
	for (size_t i = 1; i < log.size(); i += 2)
		EXPECT_EQ(log[i].kind, 1) << "no false crash, record " << i;
	// Each boot's start follows the clock of its last start.
	EXPECT_NEAR(log[0].time, BootTime(kBootDay + 3 * 3600), 2);
	EXPECT_NEAR(log[2].time, BootTime(kBootDay - 86400 - 7200), 2);
	EXPECT_NEAR(log[4].time, BootTime(kBootDay + 30 * 86400), 2);
}

TEST_F(DaemonIntegrity, RecordsPast2038)
{
	const time_t in2038 = 2148595200; // 2038-02-01 00:00:00 UTC
	const time_t in2100 = 4102444800; // 2100-01-01 00:00:00 UTC
	int n = 0;
	for (time_t present : {in2038, in2100}) {
		SCOPED_TRACE(present);
		const size_t before = Log().size();
		auto daemon = Start(present, Launch().Boot("boot" + std::to_string(n++)));
		WaitRunning(*daemon, before + 1);
		Quit(*daemon);
		const std::vector<Rec> log = Log();
		EXPECT_NEAR(log[log.size() - 2].time, BootTime(present), 2);
		EXPECT_GE(log.back().time, present);
		EXPECT_LE(log.back().time, present + RanFor(present) + 1);
		EXPECT_EQ(log.back().kind, 1);
	}
	ExpectWhole({BootTime(in2038), BootTime(in2100)});
}

} // namespace

namespace {

// Given a launch directory that another user made or bent (the daemon run
// by a user without XDG_RUNTIME_DIR), the daemon neither uses it nor is
// kept from starting: it says so in one line and records as usual.
TEST_F(DaemonIntegrity, LaunchDirectoryNotPrivateToTheUserIsNotUsed)
{
	chmod(env.Dir().Path().c_str(), 0777);
	const std::string tmp = env.Dir().File("tmp");
	std::filesystem::create_directory(tmp);
	chmod(tmp.c_str(), 01777);
	const std::string dir = tmp + "/uptraqd-" + std::to_string(kOtherUser);
	const std::string lockFile = dir + "/application_x-vnd.qz-uptraqd.lock";
	struct DirCase {
		const char* name;
		std::function<void()> make;
	};
	const DirCase cases[] = {
		{"made by another user, its lock held",
			[&] {
				std::filesystem::create_directory(dir);
				chmod(dir.c_str(), 0755);
				WriteBytes(lockFile, {});
				ASSERT_EQ(chown(dir.c_str(), 1234, 1234), 0);
			}},
		{"a link to a directory of the user's",
			[&] {
				const std::string own = tmp + "/own";
				std::filesystem::create_directory(own);
				chmod(own.c_str(), 0700);
				ASSERT_EQ(chown(own.c_str(), kOtherUser, kOtherUser), 0);
				ASSERT_EQ(symlink(own.c_str(), dir.c_str()), 0);
			}},
		{"the user's own, open to all",
			[&] {
				std::filesystem::create_directory(dir);
				chmod(dir.c_str(), 0777);
				ASSERT_EQ(chown(dir.c_str(), kOtherUser, kOtherUser), 0);
			}},
	};
	for (const DirCase& c : cases) {
		SCOPED_TRACE(c.name);
		std::filesystem::remove_all(dir);
		std::filesystem::remove_all(tmp + "/own");
		std::remove(env.LogPath().c_str());
		c.make();
		// The other user holds the lock file, as a running copy would.
		LockHolder holder(lockFile);
		auto daemon = Start(kBootDay, Launch().Runtime("", true).Tmp(tmp));
		WaitRunning(*daemon, 1);
		Quit(*daemon);
		EXPECT_EQ(read_text(Err()),
			"application/x-vnd.qz-uptraqd: " + dir
				+ " is not a private directory of this user; starting without the launch check\n");
		EXPECT_EQ(Log().size(), 2u);
	}
}

// Given the daemon under strace through its start, heartbeats, a deleted
// log and its shutdown, every record it writes (and every cut) is forced
// to the disk with fdatasync before the log is touched, closed or left;
// and the boot's facts beside it, after a torn tail that is cut and synced
// before they are appended, the same.
TEST_F(DaemonIntegrity, EveryRecordIsSyncedBeforeTheNextHeartbeat)
{
	if (access("/usr/bin/strace", X_OK) != 0)
		GTEST_SKIP() << "needs strace";
	WriteBytes(env.LogPath(), bytes_of({{kBootDay - 86400, 0}, {kBootDay - 80000, 1}}));
	const std::string torn = "{\"boot\":1,\"asl";
	WriteBytes(env.Dir().File("Uptraq.facts"), std::vector<uint8>(torn.begin(), torn.end()));
	const std::string trace = env.Dir().File("trace");
	// The clock and the loop's waits run 120 times faster: a heartbeat
	// every half second.
	// The leak check of a sanitized daemon does not work under a tracer.
	const char* asan = std::getenv("ASAN_OPTIONS");
	ChildProcess daemon("/usr/bin/strace",
		{"LD_PRELOAD=" FAKETIME_LIBRARY, "FAKETIME=+0 x120", "NO_FAKE_STAT=1", "TZ=UTC",
			std::string("ASAN_OPTIONS=") + (asan != nullptr ? asan : "") + ":detect_leaks=0"},
		{"-f", "-y", "-qq", "-o", trace, "-e",
			"trace=openat,pwrite64,write,ftruncate,fdatasync,fsync,utimensat,close,exit_group",
			UPTRAQD_PATH});
	auto beats = [&] {
		const std::string text = read_text(trace);
		size_t count = 0;
		for (size_t at = text.find("utimensat("); at != std::string::npos;
			 at = text.find("utimensat(", at + 1))
			count++;
		return count;
	};
	ASSERT_TRUE(WaitFor([&] { return beats() >= 1; }, std::chrono::seconds(20)));
	std::remove(env.LogPath().c_str());
	ASSERT_TRUE(
		WaitFor([&] { return Log().size() == 1 && beats() >= 3; }, std::chrono::seconds(20)));
	const pid_t traced = first_child(daemon.Pid());
	ASSERT_GT(traced, 0);
	kill(traced, SIGTERM);
	EXPECT_EQ(daemon.Wait(std::chrono::seconds(20)), 0);
	ASSERT_EQ(Log().size(), 2u);

	// Each line: PID call(FD</path>, ...
	std::istringstream lines(read_text(trace));
	std::string line;
	std::map<std::string, bool> unsynced; // by "fd<path>"
	std::map<std::string, bool> cut;      // a cut not yet synced
	int writes = 0;
	int factsWrites = 0;
	const std::string log = "<" + env.LogPath() + ">";
	const std::string facts = "<" + env.Dir().File("Uptraq.facts") + ">";
	while (std::getline(lines, line)) {
		const size_t open = line.find('(');
		const size_t name = line.find_first_not_of(' ', line.find(' '));
		if (open == std::string::npos || name == std::string::npos || name > open)
			continue;
		const std::string call = line.substr(name, open - name);
		const std::string fd = line.substr(open + 1, line.find_first_of(",)", open) - open - 1);
		if (call == "exit_group") {
			for (const auto& [file, pending] : unsynced)
				EXPECT_FALSE(pending) << file << " left unsynced at exit";
			continue;
		}
		const bool ofFacts = fd.find(facts) != std::string::npos;
		if (fd.find(log) == std::string::npos && !ofFacts)
			continue;
		if (ofFacts && call == "pwrite64") {
			EXPECT_FALSE(cut[fd]) << "appended after a cut not on the disk: " << line;
			factsWrites++;
		}
		if (call == "pwrite64" || call == "write" || call == "ftruncate") {
			unsynced[fd] = true;
			cut[fd] = call == "ftruncate";
			writes += ofFacts ? 0 : 1;
		} else if (call == "fdatasync" || call == "fsync") {
			unsynced[fd] = false;
			cut[fd] = false;
		} else {
			EXPECT_FALSE(unsynced[fd]) << "unsynced before: " << line;
		}
	}
	EXPECT_GE(writes, 3) << "the start, the start again and the shutdown; trace:\n"
						 << read_text(trace);
	EXPECT_GE(factsWrites, 1) << "the boot's facts; trace:\n" << read_text(trace);
	// The log made again after its deletion (its last open) has its
	// directory entry synced before its first record is written.
	const std::string directorySync = "<" + env.Dir().Path() + ">) = 0";
	std::vector<std::string> after;
	std::istringstream again(read_text(trace));
	while (std::getline(again, line)) {
		if (line.find("openat(") != std::string::npos && line.find("O_CREAT") != std::string::npos
			&& line.find(env.LogPath() + "\"") != std::string::npos)
			after.clear();
		else
			after.push_back(line);
	}
	bool synced = false;
	for (const std::string& call : after) {
		if (call.find(" fsync(") != std::string::npos
			&& call.find(directorySync) != std::string::npos)
			synced = true;
		if (call.find(" pwrite64(") != std::string::npos && call.find(log) != std::string::npos) {
			EXPECT_TRUE(synced) << "a record written into a log whose directory entry may be lost: "
								<< call;
			break;
		}
	}
}

} // namespace

namespace {

// Given the boot's facts that cannot be forced to the disk (an injected
// EIO from every fdatasync of the sidecar, or from the first only): what was
// appended is cut off again, the failure is said once however often each
// heartbeat tries again, and once a sync works the facts stand there once.
TEST_F(DaemonIntegrity, FactsNotForcedToTheDiskAreCutAndWrittenAgain)
{
	if (access("/usr/bin/strace", X_OK) != 0)
		GTEST_SKIP() << "needs strace";
	struct Case {
		const char* name;
		const char* inject;
		size_t lines; // in the sidecar at the end
	} cases[] = {
		{"every sync fails", "inject=fdatasync:error=EIO", 0},
		{"the first sync fails", "inject=fdatasync:error=EIO:when=1", 1},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		IsolatedEnvironment here;
		const std::string facts = here.Dir().File("Uptraq.facts");
		const std::string trace = here.Dir().File("trace");
		const std::string err = here.Dir().File("err");
		WriteBytes(facts, {});
		const char* asan = std::getenv("ASAN_OPTIONS");
		ChildProcess daemon("/usr/bin/strace",
			{"LD_PRELOAD=" FAKETIME_LIBRARY, "FAKETIME=+0 x120", "NO_FAKE_STAT=1", "TZ=UTC",
				std::string("ASAN_OPTIONS=") + (asan != nullptr ? asan : "") + ":detect_leaks=0"},
			{"-f", "-qq", "-o", trace, "-P", facts, "-e", "trace=fdatasync", "-e", c.inject,
				UPTRAQD_PATH},
			{"/dev/null", "/dev/null", err});
		auto attempts = [&] {
			const std::string text = read_text(trace);
			size_t count = 0;
			for (size_t at = text.find("fdatasync("); at != std::string::npos;
				 at = text.find("fdatasync(", at + 1))
				count++;
			return count;
		};
		auto lines = [&] {
			const std::string text = read_text(facts);
			return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
		};
		// A heartbeat each half second, each trying again while it fails.
		ASSERT_TRUE(WaitFor(
			[&] { return c.lines == 0 ? attempts() >= 3 : attempts() >= 2 && lines() >= c.lines; },
			std::chrono::seconds(30)))
			<< attempts() << " syncs tried";
		const pid_t traced = first_child(daemon.Pid());
		ASSERT_GT(traced, 0);
		kill(traced, SIGTERM);
		EXPECT_EQ(daemon.Wait(std::chrono::seconds(20)), 0);
		EXPECT_EQ(lines(), c.lines) << read_text(facts);
		EXPECT_EQ(read_text(err), facts + ": cannot force it to the disk: Input/output error\n");
	}
}

// Given the daemon under strace through several heartbeats of a machine
// that does not sleep, each heartbeat is the loop's wait, a look at the
// log's path and the change of its modification time: the sleep record
// adds no system call and writes nothing. (Under the sped-up clock a wait
// may end a little early and be taken again: the waits are counted as
// one.)
TEST_F(DaemonIntegrity, HeartbeatWithoutSleepIsThreeSystemCalls)
{
	if (access("/usr/bin/strace", X_OK) != 0)
		GTEST_SKIP() << "needs strace";
	const std::string trace = env.Dir().File("trace");
	const char* asan = std::getenv("ASAN_OPTIONS");
	// The clocks and the loop's waits run 120 times faster.
	ChildProcess daemon("/usr/bin/strace",
		{"LD_PRELOAD=" FAKETIME_LIBRARY, "FAKETIME=+0 x120", "NO_FAKE_STAT=1", "TZ=UTC",
			std::string("ASAN_OPTIONS=") + (asan != nullptr ? asan : "") + ":detect_leaks=0"},
		{"-f", "-qq", "-o", trace, UPTRAQD_PATH});
	auto calls = [&] {
		std::vector<std::string> names;
		std::istringstream lines(read_text(trace));
		std::string line;
		while (std::getline(lines, line)) {
			const size_t name = line.find_first_not_of(' ', line.find(' '));
			const size_t open = line.find('(', name);
			if (name != std::string::npos && open != std::string::npos)
				names.push_back(line.substr(name, open - name));
		}
		return names;
	};
	auto beats = [&] {
		const std::vector<std::string> names = calls();
		return std::count(names.begin(), names.end(), "utimensat");
	};
	ASSERT_TRUE(WaitFor([&] { return beats() >= 4; }, std::chrono::seconds(30)));
	const pid_t traced = first_child(daemon.Pid());
	ASSERT_GT(traced, 0);
	kill(traced, SIGTERM);
	EXPECT_EQ(daemon.Wait(std::chrono::seconds(20)), 0);

	// From the first heartbeat's end to the fourth's.
	const std::vector<std::string> names = calls();
	std::vector<size_t> ends;
	for (size_t i = 0; i < names.size(); i++)
		if (names[i] == "utimensat")
			ends.push_back(i);
	ASSERT_GE(ends.size(), 4u);
	for (size_t beat = 1; beat < 4; beat++) {
		SCOPED_TRACE("heartbeat " + std::to_string(beat + 1));
		std::vector<std::string> between;
		for (size_t i = ends[beat - 1] + 1; i <= ends[beat]; i++)
			if (names[i] != "poll" || between.empty() || between.back() != "poll")
				between.push_back(names[i]);
		EXPECT_EQ(between, (std::vector<std::string>{"poll", "newfstatat", "utimensat"}))
			<< read_text(trace);
	}
}

} // namespace
