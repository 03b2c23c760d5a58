// The log on a 100,000-boot history: the daemon's start procedure; and the
// viewer's load on histories of 10,000, 100,000 and 1,000,000 boots.
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <unistd.h>
#include <vector>

#include "OS.h"
#include "myLogfile.h"

namespace {

const int kBoots = 100000;
const int32 kFirstBoot = 946684800; // 30 years of boots from 2000 on

// A temporary log directory, set as UPTRAQ_LOG_DIR, with a history of boots
// entries whose last is this boot's start record.
class History {
public:
	explicit History(int boots = kBoots) : fBoots(boots)
	{
		char pattern[] = "/tmp/uptraq-bench-XXXXXX";
		fDir = mkdtemp(pattern);
		setenv("UPTRAQ_LOG_DIR", fDir.c_str(), 1);
		Reset();
	}
	~History() { std::filesystem::remove_all(fDir); }

	void Reset()
	{
		const int32 step = (30 * 365 * 86400) / fBoots;
		std::vector<LogRecord> records;
		for (int i = 0; i < fBoots - 1; i++) {
			records.push_back(make_record(kFirstBoot + i * step, LOG_START));
			records.push_back(make_record(kFirstBoot + i * step + step / 2, LOG_SHUTDOWN));
		}
		records.push_back(
			make_record(myLogfile::BootTime(real_time_clock(), system_time()), LOG_START));
		std::ofstream out(fDir + "/Uptraq.log", std::ios::binary | std::ios::trunc);
		out.write(reinterpret_cast<const char*>(records.data()),
			static_cast<std::streamsize>(records.size() * sizeof(LogRecord)));
	}

private:
	int fBoots;
	std::string fDir;
};

// A daemon restart within the boot: reads the last record and changes nothing.
void BM_WriteStartSameBoot(benchmark::State& state)
{
	History history;
	for (auto _ : state) {
		myLogfile log;
		log.WriteStart();
	}
}
BENCHMARK(BM_WriteStartSameBoot);

// A new boot after a crash: a crash and a start record appended and synced.
void BM_WriteStartNewBoot(benchmark::State& state)
{
	History history;
	for (auto _ : state) {
		state.PauseTiming();
		history.Reset();
		// The stored start now belongs to an earlier boot.
		std::fstream file(std::string(getenv("UPTRAQ_LOG_DIR")) + "/Uptraq.log",
			std::ios::binary | std::ios::in | std::ios::out);
		file.seekp(-8, std::ios::end);
		const int32 earlier = kFirstBoot;
		file.write(reinterpret_cast<const char*>(&earlier), sizeof earlier);
		file.close();
		state.ResumeTiming();
		myLogfile log;
		log.WriteStart();
	}
}
BENCHMARK(BM_WriteStartNewBoot);

void BM_LoadToRam(benchmark::State& state)
{
	const int boots = static_cast<int>(state.range(0));
	History history(boots);
	for (auto _ : state) {
		myLogfile log;
		log.LoadToRam();
		benchmark::DoNotOptimize(log.Count());
	}
	state.SetBytesProcessed(state.iterations() * int64_t(boots) * 16);
}
BENCHMARK(BM_LoadToRam)->ArgName("boots")->Arg(10000)->Arg(100000)->Arg(1000000);

} // namespace

int main(int argc, char** argv)
{
	// The viewer loads the log once: its room is fresh pages from the system,
	// each faulted in by the read. A fixed threshold keeps it so for every
	// load here (malloc would otherwise raise it at the first free and hand
	// the next load the pages of the one before).
	mallopt(M_MMAP_THRESHOLD, 128 * 1024);
	benchmark::Initialize(&argc, argv);
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();
	return 0;
}
