// The viewer's live reload (LogReload) on a 100,000-boot history, without
// and with the boot facts' sidecar (a boot line and up to two sleeps a
// boot, 15 MB): from a request to its result being ready, waited for with
// a blocking poll. Before each reload a sleep is appended to the sidecar,
// as the daemon does at a wake: the reload reads on from its last read.
// The first reload, which reads the sidecar whole, is timed apart
// (BM_FirstReload).
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "LogReload.h"
#include "myLogfile.h"

namespace {

const int kBoots = 100000;
const int64 kFirstBoot = 946684800; // 30 years of boots from 2000 on
const int64 kStep = (30 * 365 * 86400) / kBoots;

class History {
public:
	explicit History(bool facts)
	{
		char pattern[] = "/tmp/uptraq-bench-XXXXXX";
		fDir = mkdtemp(pattern);
		std::vector<LogRecord> records;
		std::ofstream sidecar(Facts(), std::ios::trunc);
		for (int64 i = 0; i < kBoots; i++) {
			const int64 boot = kFirstBoot + i * kStep;
			records.push_back(make_record(boot, LOG_START));
			records.push_back(make_record(boot + kStep / 2, LOG_SHUTDOWN));
			if (!facts)
				continue;
			sidecar << boot_facts_line(boot,
				"00000000-0000-0000-0000-" + std::to_string(100000000000 + i),
				"6.1.0-" + std::to_string(i % 40) + "-amd64");
			for (int64 s = 0; s < i % 3; s++)
				sidecar << sleep_facts_line(boot, {boot + 600 + s * 1200, boot + 1200 + s * 1200});
		}
		std::ofstream(Log(), std::ios::binary | std::ios::trunc)
			.write(reinterpret_cast<const char*>(records.data()),
				static_cast<std::streamsize>(records.size() * sizeof(LogRecord)));
	}
	~History() { std::filesystem::remove_all(fDir); }

	std::string Log() const { return fDir + "/Uptraq.log"; }
	std::string Facts() const { return fDir + "/Uptraq.facts"; }
	// A sleep of the last boot, as the daemon appends it at a wake.
	void AppendSleep()
	{
		const int64 boot = kFirstBoot + (kBoots - 1) * kStep;
		fSlept += 10;
		std::ofstream(Facts(), std::ios::app)
			<< sleep_facts_line(boot, {boot + 4000 + fSlept, boot + 4005 + fSlept});
	}

private:
	std::string fDir;
	int64 fSlept = 0;
};

void reload_once(LogReload& reload)
{
	reload.Request();
	pollfd ready{reload.Fd(), POLLIN, 0};
	poll(&ready, 1, -1);
	benchmark::DoNotOptimize(reload.Take());
}

void BM_FirstReload(benchmark::State& state)
{
	History history(state.range(0) != 0);
	for (auto _ : state) {
		LogReload reload(history.Log());
		reload_once(reload);
	}
}
BENCHMARK(BM_FirstReload)->ArgName("facts")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_LiveReload(benchmark::State& state)
{
	History history(state.range(0) != 0);
	LogReload reload(history.Log());
	reload_once(reload);
	for (auto _ : state) {
		state.PauseTiming();
		history.AppendSleep();
		state.ResumeTiming();
		reload_once(reload);
	}
}
BENCHMARK(BM_LiveReload)->ArgName("facts")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
