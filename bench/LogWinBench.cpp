// The log window on a log of 100,000 entries: building it (one line per
// entry), making every line, and painting it, at the top and scrolled to
// the middle.
#include <Application.h>
#include <ListView.h>
#include <ScrollBar.h>
#include <ScrollView.h>
#include <WindowImage.h>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "LogWin.h"
#include "myLogfile.h"

namespace {

const int kEntries = 100000;
const BRect kFrame(180, 180, 800, 330);

// kEntries entries, one every 2.5 hours over the last 28 years, the last one
// running, in a temporary UPTRAQ_LOG_DIR.
class LongLog {
public:
	LongLog()
	{
		char pattern[] = "/tmp/uptraq-logwin-bench-XXXXXX";
		fDir = mkdtemp(pattern);
		setenv("UPTRAQ_LOG_DIR", fDir.c_str(), 1);
		const int32 step = 9000;
		const int32 first = static_cast<int32>(time(nullptr)) - kEntries * step;
		std::vector<LogRecord> records;
		for (int32 i = 0; i < kEntries; i++) {
			records.push_back(make_record(first + i * step, LOG_START));
			if (i + 1 < kEntries)
				records.push_back(make_record(first + i * step + 4000, LOG_SHUTDOWN));
		}
		std::ofstream(fDir + "/Uptraq.log", std::ios::binary)
			.write(reinterpret_cast<const char*>(records.data()),
				static_cast<std::streamsize>(records.size() * sizeof(LogRecord)));
		// The log object finds its directory when it is made.
		fLog = std::make_unique<myLogfile>();
		fLog->LoadToRam();
	}
	~LongLog() { std::filesystem::remove_all(fDir); }

	myLogfile* Log() { return fLog.get(); }

private:
	std::string fDir;
	std::unique_ptr<myLogfile> fLog;
};

LongLog& TheLog()
{
	static LongLog log;
	return log;
}

void BM_BuildLogWindow(benchmark::State& state)
{
	if (TheLog().Log()->Count() != 2 * kEntries - 1)
		state.SkipWithError("the log did not load");
	for (auto _ : state) {
		std::unique_ptr<LogWin> window(new LogWin(kFrame, TheLog().Log()));
		benchmark::DoNotOptimize(window.get());
	}
}
BENCHMARK(BM_BuildLogWindow)->Unit(benchmark::kMillisecond);

// The log window with every line made, as after a scroll through the
// whole log: what the lines' own memory costs.
void BM_MakeEveryLogLine(benchmark::State& state)
{
	for (auto _ : state) {
		std::unique_ptr<LogWin> window(new LogWin(kFrame, TheLog().Log()));
		auto* list = dynamic_cast<BListView*>(window->FindView("view"));
		for (int32 n = 0; list != nullptr && n < list->CountItems(); n++)
			benchmark::DoNotOptimize(list->ItemAt(n));
	}
}
BENCHMARK(BM_MakeEveryLogLine)->Unit(benchmark::kMillisecond);

// The share of the log itself: the text lines alone.
void BM_FormatLogLines(benchmark::State& state)
{
	char line[128];
	for (auto _ : state) {
		int32 n = 0;
		while (TheLog().Log()->GetString(n, line, sizeof line) != nullptr)
			n++;
		benchmark::DoNotOptimize(n);
	}
}
BENCHMARK(BM_FormatLogLines)->Unit(benchmark::kMillisecond);

void BM_PaintLogWindow(benchmark::State& state)
{
	std::unique_ptr<LogWin> window(new LogWin(kFrame, TheLog().Log()));
	auto* scroller = dynamic_cast<BScrollView*>(window->FindView("scr"));
	if (state.range(0) != 0 && scroller != nullptr) {
		float min = 0, max = 0;
		scroller->ScrollBar(B_VERTICAL)->GetRange(&min, &max);
		scroller->ScrollBar(B_VERTICAL)->SetValue((min + max) / 2);
	}
	for (auto _ : state) {
		kit::WindowImage image(window.get());
		benchmark::DoNotOptimize(image.PixelAt(10, 40));
	}
}
BENCHMARK(BM_PaintLogWindow)->Arg(0)->Arg(1)->ArgName("scrolled")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
	setenv("QT_QPA_PLATFORM", "offscreen", 1);
	BApplication app("application/x-vnd.qz-uptraq-test");
	benchmark::Initialize(&argc, argv);
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();
	return 0;
}
