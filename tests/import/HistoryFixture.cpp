/*
 * Builds boot histories for tests out of short specs, in the two binary forms a Linux system
 * keeps: a systemd journal and a wtmp file. Both makers go the same way: write a text form beside
 * the target, let the system's own tool (systemd-journal-remote or utmpdump) convert it, assert
 * that the tool succeeded, then remove the text. Entries are written in the order the caller gives
 * them; nothing is sorted.
 */
#include "HistoryFixture.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <gtest/gtest.h>

#include "ReportProcess.h"

namespace {

const char kShutdownInitiated[] = "98268866d1d54a499c4e98921d93bc40";
const char kJournalStopped[] = "d93fb3c9c24d451a97cea615ce59c00b";
const char kJournalStarted[] = "f77379a8490b408bbe5f6940505a777b";

// Joins 16 hex digits of index + 1 to a fixed 16-digit tail, giving the 32 digits of a boot id.
// Index 0 starts with 0000000000000001 and index 9 with 000000000000000a, so boots of one journal
// never share an id.
std::string boot_id(size_t index)
{
	char number[17];
	snprintf(number, sizeof number, "%016zx", index + 1);
	return std::string(number) + "0000000000000b07";
}

// Who wrote an entry, by the fields journald fills in.
enum class Writer { Kernel, Systemd, Journald, User };

const char* trusted_fields(Writer writer)
{
	switch (writer) {
		case Writer::Kernel:
			return "_TRANSPORT=kernel\n";
		case Writer::Systemd:
			return "_PID=1\n_UID=0\n_GID=0\n_COMM=systemd\n_TRANSPORT=journal\n";
		case Writer::Journald:
			return "_PID=312\n_UID=0\n_GID=0\n_COMM=systemd-journal\n_TRANSPORT=driver\n";
		case Writer::User:
			return "_PID=4242\n_UID=1000\n_GID=1000\n_COMM=logger\n_TRANSPORT=journal\n";
	}
	return "";
}

// One entry of the export format. The monotonic clock counts from the boot's
// first entry and goes on when the real-time clock is set back.
void put_entry(std::ostream& out, const std::string& boot, int64 first, int64* monotonic,
	int64 when, const char* message, const char* messageId = nullptr,
	Writer writer = Writer::Kernel)
{
	*monotonic = std::max(*monotonic + 1, when - first + 1);
	// Both timestamps are in microseconds, while the specs count in seconds.
	out << "__REALTIME_TIMESTAMP=" << when * 1000000 << "\n"
		<< "__MONOTONIC_TIMESTAMP=" << *monotonic * 1000000 << "\n"
		<< "_BOOT_ID=" << boot << "\n"
		<< trusted_fields(writer) << "MESSAGE=" << message << "\n";
	if (messageId != nullptr)
		out << "MESSAGE_ID=" << messageId << "\n";
	// The empty line ends the entry; without it the next entry's fields would run into this one.
	out << "\n";
}

// Uses gmtime_r, so the result does not depend on the test's TZ and the fixed +00:00 holds:
// 1000000000 gives 2001-09-09T01:46:40,000000+00:00.
std::string utc_text(int64 seconds)
{
	const time_t when = static_cast<time_t>(seconds);
	struct tm fields;
	gmtime_r(&when, &fields);
	char text[64];
	strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S,000000+00:00", &fields);
	return text;
}

} // namespace

// The assertion needs a void function and on failure returns only from here, so the caller runs on
// unless it checks for it; the export file then stays behind.
void MakeJournal(const std::string& directory, const std::vector<JournalBootSpec>& boots)
{
	const std::string exportFile = directory + "/journal.export";
	{
		// The inner block closes the stream, so everything is on file before the converter reads
		// it.
		std::ofstream out(exportFile);
		for (size_t i = 0; i < boots.size(); i++) {
			const JournalBootSpec& boot = boots[i];
			const std::string id = boot_id(i);
			// Starts anew for each boot. The first entry gets 1; one 500 seconds later gets 501,
			// and one stamped before the first gets 2.
			int64 monotonic = 0;
			put_entry(out, id, boot.first, &monotonic, boot.first, "Linux version 6.1.0");
			switch (boot.end) {
				case JournalEnd::Crash:
					put_entry(out, id, boot.first, &monotonic, boot.last, "still working");
					break;
				case JournalEnd::JournalStopped:
					put_entry(out, id, boot.first, &monotonic, boot.last, "Journal stopped",
						kJournalStopped, Writer::Journald);
					break;
				case JournalEnd::ShutdownInitiated:
					put_entry(out, id, boot.first, &monotonic, boot.last - 5,
						"System is powering down.", kShutdownInitiated, Writer::Systemd);
					put_entry(out, id, boot.first, &monotonic, boot.last,
						"Stopped target Multi-User System.");
					break;
				case JournalEnd::JournalRestarted:
					// The journal stops and starts again a second later, and the boot runs on to
					// its last entry, so the stop is not its end.
					put_entry(out, id, boot.first, &monotonic, boot.last - 5, "Journal stopped",
						kJournalStopped, Writer::Journald);
					put_entry(out, id, boot.first, &monotonic, boot.last - 4, "Journal started",
						kJournalStarted, Writer::Journald);
					put_entry(out, id, boot.first, &monotonic, boot.last, "still working");
					break;
				case JournalEnd::ForgedShutdown:
					// Same text and message id as a real shutdown; only the writer's process and
					// user fields tell them apart.
					put_entry(out, id, boot.first, &monotonic, boot.last - 5,
						"System is powering down.", kShutdownInitiated, Writer::User);
					put_entry(out, id, boot.first, &monotonic, boot.last, "still working");
					break;
				case JournalEnd::ForgedStop:
					put_entry(out, id, boot.first, &monotonic, boot.last, "Journal stopped",
						kJournalStopped, Writer::User);
					break;
			}
		}
	}
	const ReportRun run = RunProgram("/lib/systemd/systemd-journal-remote",
		{"--output=" + directory + "/remote.journal", exportFile});
	ASSERT_EQ(run.status, 0) << run.err;
	std::remove(exportFile.c_str());
}

void MakeWtmp(const std::string& path, const std::vector<WtmpSpec>& records)
{
	const std::string textFile = path + ".txt";
	{
		std::ofstream out(textFile);
		for (const WtmpSpec& record : records) {
			// As systemd-update-utmp, login and sshd write them: the boot's
			// records name the kernel release; a remote session its host.
			const char* fields = "";
			switch (record.kind) {
				case WtmpSpec::Reboot:
					fields = "[2] [00000] [~~  ] [reboot  ] [~           ] [6.1.0-18-amd64      ] "
							 "[0.0.0.0        ]";
					break;
				case WtmpSpec::Runlevel:
					fields = "[1] [00053] [~~  ] [runlevel] [~           ] [6.1.0-18-amd64      ] "
							 "[0.0.0.0        ]";
					break;
				case WtmpSpec::Shutdown:
					fields = "[1] [00000] [~~  ] [shutdown] [~           ] [6.1.0-18-amd64      ] "
							 "[0.0.0.0        ]";
					break;
				case WtmpSpec::Login:
					fields = "[7] [01234] [tty1] [alice   ] [tty1        ] [                    ] "
							 "[0.0.0.0        ]";
					break;
				case WtmpSpec::Logout:
					fields = "[8] [01234] [tty1] [        ] [tty1        ] [                    ] "
							 "[0.0.0.0        ]";
					break;
				case WtmpSpec::RemoteLogin:
					fields = "[7] [05678] [ts/0] [bob     ] [pts/0       ] [192.0.2.7           ] "
							 "[192.0.2.7      ]";
					break;
				case WtmpSpec::RemoteLogout:
					fields = "[8] [05678] [ts/0] [        ] [pts/0       ] [                    ] "
							 "[0.0.0.0        ]";
					break;
			}
			out << fields << " [" << utc_text(record.time) << "]\n";
		}
	}
	// The shell is there for the redirections. Its exit status is utmpdump's, and the paths must
	// hold no single quote.
	const ReportRun run
		= RunProgram("/bin/sh", {"-c", "utmpdump --reverse < '" + textFile + "' > '" + path + "'"});
	ASSERT_EQ(run.status, 0) << run.err;
	std::remove(textFile.c_str());
}
