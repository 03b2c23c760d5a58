// The real uptraq-import fills the facts of the boots it adds into the
// sidecar beside the log: the journal's boot id, the kernel the journal's
// kernel messages or wtmp's reboot records name, and the sleeps that
// systemd-sleep wrote; an entry that only claims to be systemd's is not
// believed.
#include <fstream>
#include <gtest/gtest.h>

#include "BootFacts.h"
#include "HistoryFixture.h"
#include "ImportFacts.h"
#include "ImportProgram.h"
#include "ReportProcess.h"

namespace {

// One journal entry in the export format, with the fields given.
void put(std::ostream& out, const std::string& boot, int64 first, int64 when,
	const std::vector<std::string>& fields)
{
	out << "__REALTIME_TIMESTAMP=" << when * 1000000
		<< "\n__MONOTONIC_TIMESTAMP=" << (when - first + 1) * 1000000 << "\n_BOOT_ID=" << boot
		<< "\n";
	for (const std::string& field : fields)
		out << field << "\n";
	out << "\n";
}

TEST_F(ImportProgram, AddedBootsGetTheirKernelIdAndSleepsBesideTheLog)
{
	const std::string first = "00000000000000010000000000000b07";
	const std::string second = "00000000000000020000000000000b07";
	const std::string exportFile = JournalDirectory() + "/facts.export";
	{
		std::ofstream out(exportFile);
		const std::string sleepStart = std::string("MESSAGE_ID=") + kSleepStartId;
		const std::string sleepStop = std::string("MESSAGE_ID=") + kSleepStopId;
		put(out, first, kT, kT,
			{"MESSAGE=Linux version 6.1.0-21-amd64 (gcc)", "_TRANSPORT=kernel"});
		put(out, first, kT, kT + 600,
			{"MESSAGE=Entering sleep state 'suspend'...", sleepStart, "_UID=0",
				"_COMM=systemd-sleep"});
		put(out, first, kT, kT + 3000,
			{"MESSAGE=System returned from sleep state.", sleepStop, "_UID=0",
				"_COMM=systemd-sleep"});
		put(out, first, kT, kT + 3500, {"MESSAGE=fake", sleepStart, "_UID=1000", "_COMM=bash"});
		put(out, first, kT, kT + 3550, {"MESSAGE=fake", sleepStop, "_UID=1000", "_COMM=bash"});
		put(out, first, kT, kT + 3600,
			{"MESSAGE=Journal stopped", "MESSAGE_ID=d93fb3c9c24d451a97cea615ce59c00b"});
		put(out, second, kT + 7200, kT + 7200, {"MESSAGE=still working"});
		put(out, second, kT + 7200, kT + 9000, {"MESSAGE=still working"});
	}
	const ReportRun made = RunProgram("/lib/systemd/systemd-journal-remote",
		{"--output=" + JournalDirectory() + "/remote.journal", exportFile});
	ASSERT_EQ(made.status, 0) << made.err;
	std::remove(exportFile.c_str());
	// wtmp knows both boots; its reboot records carry the kernel "6.1.0-18-amd64".
	MakeWtmp(WtmpPath(),
		{{WtmpSpec::Reboot, kT}, {WtmpSpec::Shutdown, kT + 3600}, {WtmpSpec::Reboot, kT + 7200},
			{WtmpSpec::Reboot, kT + 30000}});
	WriteBytes(env.LogPath(), LogBytes({{kT + 30000, 0}}));

	const ReportRun run = Import(BothSources());
	ASSERT_EQ(run.status, 0) << run.err;
	EXPECT_EQ(run.err, "");

	BootFactsTable table;
	table.Load(env.Dir().File("Uptraq.facts"));
	const BootFacts* boot = table.Find(kT);
	ASSERT_NE(boot, nullptr);
	EXPECT_EQ(boot->bootId, "00000000-0000-0001-0000-000000000b07");
	EXPECT_EQ(boot->kernel, "6.1.0-21-amd64") << "the journal's kernel comes first";
	EXPECT_EQ(boot->sleeps, (std::vector<SleepSpan>{{kT + 600, kT + 3000}}));
	const BootFacts* crashed = table.Find(kT + 7200);
	ASSERT_NE(crashed, nullptr);
	EXPECT_EQ(crashed->bootId, "00000000-0000-0002-0000-000000000b07");
	EXPECT_EQ(crashed->kernel, "6.1.0-18-amd64") << "from wtmp's reboot record";
	EXPECT_TRUE(crashed->sleeps.empty());
	EXPECT_EQ(table.Find(kT + 30000), nullptr) << "the running boot is the daemon's to record";
}

} // namespace
