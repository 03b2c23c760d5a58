// The real uptraqd run as if the machine had booted at a chosen moment.
//
// libfaketime moves the daemon's real-time clock (FAKETIME="@..."), while
// CLOCK_BOOTTIME stays real, so the daemon computes its boot time as
// B = fake clock - real time since boot. Starting it at a fake clock of
// bootTime + (whole seconds since boot) makes B come out as bootTime or one
// second less, which the daemon takes for the same boot every time. Each
// boot time has a kernel boot id of its own (UPTRAQ_BOOT_ID_FILE), as each
// real boot has.
#pragma once

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "Process.h"
#include "SupportDefs.h"
#include "TempDir.h"

namespace fake_boot {

// A log record as it lies on disk.
struct DiskRecord {
	uint32 time;
	int8 kind;
	uint8 reserved[3];
};

// The whole records of a log file's bytes; trailing bytes are ignored.
std::vector<DiskRecord> ParseLog(const std::vector<uint8>& bytes);
std::string Describe(const DiskRecord& record);
std::string Describe(const std::vector<DiskRecord>& records);

// Real seconds since boot (CLOCK_BOOTTIME).
double SecondsSinceBoot();
// The real clock (CLOCK_REALTIME) in seconds.
double RealSeconds();
// The first child of process parent, or -1 while it has none.
pid_t FirstChild(pid_t parent);

class Daemon {
public:
	// The daemon's environment: the log and lock directories, the
	// libfaketime library to preload.
	Daemon(std::string program, std::string faketimeLibrary, std::vector<std::string> extra);

	// Starts the daemon in the boot that began at bootTime, or, with a
	// wrapper (a program and its arguments), that program with the daemon's
	// path as its last argument. The daemon's first clock reading is then
	// bootTime + FakeOffset().
	std::unique_ptr<ChildProcess> StartInBoot(time_t bootTime,
		const std::vector<std::string>& wrapper = {});
	// The whole seconds since boot added to the last start's fake clock.
	time_t FakeOffset() const { return fOffset; }
	// The real time the last start's fake clock read at real time real, or
	// up to the start's latency later.
	time_t FakeTimeAt(const timespec& real) const;

private:
	std::string fProgram;
	std::string fFaketime;
	std::vector<std::string> fExtra;
	TempDir fBootIds;
	time_t fOffset = 0;
	double fFakeMinusReal = 0;
};

} // namespace fake_boot
