// The charts offscreen: relaying out and painting a chart of 11,000 columns,
// building each chart window from a 100,000-boot log of 30 years, computing
// every chart of logs of 100,000 and 1,000,000 boots over 30 years, and of a
// damaged log of 100,000 decades-long entries.
//
// The windows print their diagnostic lines; those go to /dev/null, the
// results to the standard output the program was given.
#include <Application.h>
#include <ScrollBar.h>
#include <ScrollView.h>
#include <WindowImage.h>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "BalkenWin.h"
#include "ChartValues.h"
#include "LogHistory.h"
#include "StatistikView.h"
#include "myLogfile.h"

namespace {

const int32 kColumns = 11000;
const int kBoots = 100000;
const int32 kThirtyYears = 30 * 365 * 86400;

// A window holding a chart of kColumns columns with values and captions.
class BigChart {
public:
	BigChart()
		: fWindow(std::make_unique<BWindow>(BRect(100, 100, 779, 249), "chart", B_TITLED_WINDOW, 0))
	{
		fChart = new StatistikView(BRect(0, 0, 679, 135), "chart", kColumns, 1, B_FOLLOW_ALL);
		fChart->SetTextDisp(DISP_HOURS_MINUTES);
		fScroller = new BScrollView("scr", fChart, B_FOLLOW_ALL, 0, true, false, B_NO_BORDER);
		fWindow->AddChild(fScroller);
		fChart->SetTextRotation(90);
		std::vector<uint32> values(kColumns);
		std::vector<std::string> captions(kColumns);
		std::vector<const char*> texts(kColumns);
		for (int32 i = 0; i < kColumns; i++) {
			values[static_cast<size_t>(i)] = static_cast<uint32>((i * 7919) % 86400);
			captions[static_cast<size_t>(i)] = std::to_string(i);
			texts[static_cast<size_t>(i)] = captions[static_cast<size_t>(i)].c_str();
		}
		fChart->SetWerte(values.data(), nullptr, texts.data());
	}

	BWindow* Window() const { return fWindow.get(); }
	BScrollBar* ScrollBar() const { return fScroller->ScrollBar(B_HORIZONTAL); }

private:
	std::unique_ptr<BWindow> fWindow;
	StatistikView* fChart;
	BScrollView* fScroller;
};

void BM_RelayoutAfterResize(benchmark::State& state)
{
	BigChart chart;
	float height = 149;
	for (auto _ : state) {
		height = height == 149 ? 199 : 149;
		chart.Window()->ResizeTo(679, height);
	}
}
BENCHMARK(BM_RelayoutAfterResize)->Unit(benchmark::kMillisecond)->Repetitions(5);

void BM_PaintOneWindow(benchmark::State& state)
{
	BigChart chart;
	chart.ScrollBar()->SetValue(kColumns * 10.0f);
	for (auto _ : state) {
		kit::WindowImage image(chart.Window());
		benchmark::DoNotOptimize(image.PixelAt(0, 0));
	}
}
BENCHMARK(BM_PaintOneWindow)->Unit(benchmark::kMillisecond)->Repetitions(5);

// A log of the given records in a temporary directory set as UPTRAQ_LOG_DIR.
class History {
public:
	explicit History(const std::vector<LogRecord>& records)
	{
		char pattern[] = "/tmp/uptraq-chart-bench-XXXXXX";
		fDir = mkdtemp(pattern);
		setenv("UPTRAQ_LOG_DIR", fDir.c_str(), 1);
		std::ofstream out(fDir + "/Uptraq.log", std::ios::binary | std::ios::trunc);
		out.write(reinterpret_cast<const char*>(records.data()),
			static_cast<std::streamsize>(records.size() * sizeof(LogRecord)));
		out.close();
		// The log object finds its directory when it is made.
		fLog = std::make_unique<myLogfile>();
		fLog->LoadToRam();
	}
	~History() { std::filesystem::remove_all(fDir); }

	const myLogfile* Log() const { return fLog.get(); }

private:
	std::string fDir;
	std::unique_ptr<myLogfile> fLog;
};

// boots entries over the 30 years up to now, the last one running.
std::vector<LogRecord> thirty_years_of(int boots)
{
	const int32 now = static_cast<int32>(time(nullptr));
	const int32 first = now - kThirtyYears;
	const int32 step = kThirtyYears / boots;
	std::vector<LogRecord> records;
	for (int i = 0; i < boots - 1; i++) {
		records.push_back(make_record(first + i * step, LOG_START));
		records.push_back(
			make_record(first + i * step + step / 2, i % 10 == 0 ? LOG_CRASH : LOG_SHUTDOWN));
	}
	records.push_back(make_record(now - 3600, LOG_START));
	return records;
}

History& TheHistory()
{
	static History history(thirty_years_of(kBoots));
	return history;
}

History& TheMillionHistory()
{
	static History history(thirty_years_of(1000000));
	return history;
}

// A damaged log: kBoots entries from 1970 on, each lasting 68 years.
History& TheDamagedHistory()
{
	static History history([] {
		std::vector<LogRecord> records;
		for (int32 i = 0; i < kBoots; i++) {
			records.push_back(make_record(86400 + i * 600, LOG_START));
			records.push_back(
				make_record(86400 + i * 600 + INT32_MAX - kBoots * 600, LOG_SHUTDOWN));
		}
		return records;
	}());
	return history;
}

// Every chart's values, the timelines with all their columns, as the
// windows compute them.
void ComputeEveryChart(const LogHistory& log)
{
	benchmark::DoNotOptimize(HourProfile(log));
	benchmark::DoNotOptimize(WeekdayProfile(log));
	benchmark::DoNotOptimize(MonthProfile(log));
	benchmark::DoNotOptimize(RunLengths(log));
	benchmark::DoNotOptimize(ShutdownReasons(log));
	benchmark::DoNotOptimize(DayTimeline(log, DayColumnCount(log)));
	benchmark::DoNotOptimize(WeekTimeline(log, WeekColumnCount(log)));
	benchmark::DoNotOptimize(MonthTimeline(log, MonthColumnCount(log)));
}

void BM_ChartsOfDecadesLongEntries(benchmark::State& state)
{
	const LogHistory log = LogHistory::Of(*TheDamagedHistory().Log(), time(nullptr));
	for (auto _ : state)
		ComputeEveryChart(log);
}
BENCHMARK(BM_ChartsOfDecadesLongEntries)->Unit(benchmark::kMillisecond)->Repetitions(5);

// Every chart's values of a 30-year log of state.range(0) boots, in the
// process's zone (TZ as the benchmark is run).
void BM_ChartsOfBoots(benchmark::State& state)
{
	const myLogfile* file
		= state.range(0) == kBoots ? TheHistory().Log() : TheMillionHistory().Log();
	const LogHistory log = LogHistory::Of(*file, time(nullptr));
	for (auto _ : state)
		ComputeEveryChart(log);
}
BENCHMARK(BM_ChartsOfBoots)
	->ArgName("boots")
	->Arg(kBoots)
	->Arg(1000000)
	->Unit(benchmark::kMillisecond)
	->Repetitions(5);

template<typename Window>
void BM_BuildWindow(benchmark::State& state)
{
	const myLogfile* log = TheHistory().Log();
	for (auto _ : state) {
		std::unique_ptr<Window> window(new Window(BRect(100, 100, 779, 249), log));
		benchmark::DoNotOptimize(window.get());
	}
}
#define BUILD_WINDOW(Window)                                                                       \
	BENCHMARK_TEMPLATE(BM_BuildWindow, Window)->Unit(benchmark::kMillisecond)->Repetitions(5)
BUILD_WINDOW(StdDayWin);
BUILD_WINDOW(StdWoWin);
BUILD_WINDOW(StdMoWin);
BUILD_WINDOW(AvRunWin);
BUILD_WINDOW(StdDownWin);
BUILD_WINDOW(EndlDayWin);
BUILD_WINDOW(EndlWeekWin);

} // namespace

int main(int argc, char** argv)
{
	setenv("QT_QPA_PLATFORM", "offscreen", 1);
	// The results keep the real standard output; printf goes to /dev/null.
	fflush(stdout);
	const int results = dup(STDOUT_FILENO);
	const int null = open("/dev/null", O_WRONLY);
	if (results < 0 || null < 0 || dup2(null, STDOUT_FILENO) < 0)
		return 1;
	close(null);
	std::ofstream out("/proc/self/fd/" + std::to_string(results));

	BApplication app("application/x-vnd.qz-uptraq-test");
	benchmark::Initialize(&argc, argv);
	benchmark::ConsoleReporter reporter;
	reporter.SetOutputStream(&out);
	reporter.SetErrorStream(&out);
	benchmark::RunSpecifiedBenchmarks(&reporter);
	benchmark::Shutdown();
	return 0;
}
