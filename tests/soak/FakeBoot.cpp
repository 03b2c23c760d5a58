/*
 * Runs a daemon under a shifted clock and decodes the bytes of a log. StartInBoot() derives the
 * fake clock from the real time since boot, builds the child's environment and keeps fOffset and
 * fFakeMinusReal, which the next start overwrites. FakeTimeAt() adds the latter to a real time, so
 * it has meaning only after a start. The log half keeps no state: ParseLog() turns bytes into
 * records and Describe() turns those into text.
 */
#include "FakeBoot.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace fake_boot {

std::vector<DiskRecord> ParseLog(const std::vector<uint8>& bytes)
{
	std::vector<DiskRecord> records;
	// Adding to at, rather than subtracting from size(), keeps a short or empty input from
	// wrapping the unsigned size. Of 20 bytes, records start at 0 and 8 and the last 4 are
	// dropped.
	for (size_t at = 0; at + 8 <= bytes.size(); at += 8) {
		DiskRecord record{};
		uint32 time = 0;
		// Goes from the highest byte down, so the time is read as little-endian on any host: 01 02
		// 00 00 gives 513.
		for (int i = 3; i >= 0; i--)
			time = time << 8 | bytes[at + i];
		record.time = time;
		record.kind = static_cast<int8>(bytes[at + 4]);
		for (int i = 0; i < 3; i++)
			record.reserved[i] = bytes[at + 5 + i];
		records.push_back(record);
	}
	return records;
}

std::string Describe(const DiskRecord& record)
{
	static const char* const kNames[] = {"start", "shutdown", "crash"};
	char text[96];
	// kind is signed and comes straight from the bytes, so both bounds are checked before it
	// indexes kNames.
	const char* name = record.kind >= 0 && record.kind <= 2 ? kNames[record.kind] : "kind?";
	std::snprintf(text, sizeof text, "%s(%u)", name, record.time);
	std::string result = text;
	if (record.reserved[0] != 0 || record.reserved[1] != 0 || record.reserved[2] != 0) {
		std::snprintf(text, sizeof text, "[reserved %02x %02x %02x]", record.reserved[0],
			record.reserved[1], record.reserved[2]);
		result += text;
	}
	return result;
}

std::string Describe(const std::vector<DiskRecord>& records)
{
	std::string text;
	for (const DiskRecord& record : records)
		text += (text.empty() ? "" : " ") + Describe(record);
	return text.empty() ? "(empty)" : text;
}

double SecondsSinceBoot()
{
	timespec now{};
	clock_gettime(CLOCK_BOOTTIME, &now);
	return static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9;
}

double RealSeconds()
{
	timespec now{};
	clock_gettime(CLOCK_REALTIME, &now);
	return static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9;
}

Daemon::Daemon(std::string program, std::string faketimeLibrary, std::vector<std::string> extra)
	: fProgram(std::move(program)),
	  fFaketime(std::move(faketimeLibrary)),
	  fExtra(std::move(extra))
{
}

pid_t FirstChild(pid_t parent)
{
	std::string task = std::to_string(parent);
	std::ifstream children("/proc/" + task + "/task/" + task + "/children");
	long pid = -1;
	// With no child or no such process, the extraction fails before it reaches a number and leaves
	// pid at -1.
	children >> pid;
	return static_cast<pid_t>(pid);
}

time_t Daemon::FakeTimeAt(const timespec& real) const
{
	return static_cast<time_t>(
		std::floor(static_cast<double>(real.tv_sec) + real.tv_nsec / 1e9 + fFakeMinusReal));
}

std::unique_ptr<ChildProcess> Daemon::StartInBoot(time_t bootTime,
	const std::vector<std::string>& wrapper)
{
	// The daemon reads its clock a moment after its start. Started late in a
	// second since boot, that moment may fall into the next one, and the
	// boot time it computes would be one second earlier still; so start
	// early in a second.
	double since = SecondsSinceBoot();
	double fraction = since - std::floor(since);
	if (fraction > 0.7) {
		// At a fraction of 0.8 this sleeps 0.22 s, to about 0.02 s into the next second. The clock
		// is then read again, as fOffset must count that new second.
		std::this_thread::sleep_for(std::chrono::duration<double>(1.02 - fraction));
		since = SecondsSinceBoot();
	}
	fOffset = static_cast<time_t>(std::floor(since));
	time_t present = bootTime + fOffset;
	char fake[64];
	struct tm fields {};
	gmtime_r(&present, &fields);
	strftime(fake, sizeof fake, "FAKETIME=@%Y-%m-%d %H:%M:%S", &fields);
	std::vector<std::string> env = fExtra;
	// Name and content depend on bootTime alone, so a restart within the same boot gets the same
	// id.
	const std::string bootId = fBootIds.File("boot-" + std::to_string(bootTime));
	const std::string id = "fake-boot-" + std::to_string(bootTime) + "\n";
	WriteBytes(bootId, std::vector<uint8>(id.begin(), id.end()));
	env.push_back("UPTRAQ_BOOT_ID_FILE=" + bootId);
	// A sanitized daemon would refuse to run with libfaketime loaded first,
	// and its leak check does not work under a tracer.
	const char* asan = std::getenv("ASAN_OPTIONS");
	env.push_back(std::string("ASAN_OPTIONS=") + (asan != nullptr ? asan : "")
		+ ":verify_asan_link_order=0" + (wrapper.empty() ? "" : ":detect_leaks=0"));
	env.insert(env.end(),
		{"LD_PRELOAD=" + fFaketime, fake, "FAKETIME_DONT_FAKE_MONOTONIC=1", "NO_FAKE_STAT=1",
			"TZ=UTC"});
	fFakeMinusReal = static_cast<double>(present) - RealSeconds();
	if (wrapper.empty())
		return std::make_unique<ChildProcess>(fProgram, env);
	std::vector<std::string> arguments(wrapper.begin() + 1, wrapper.end());
	arguments.push_back(fProgram);
	return std::make_unique<ChildProcess>(wrapper.front(), env, arguments);
}

} // namespace fake_boot
