// The viewer's chart windows show the chart model's columns: each bar's
// value, divisor and caption and each label as the model reads them, on the
// sample log and on two years of random runs.
#include <gtest/gtest.h>
#include <random>

#include "ChartModel.h"
#include "LogHistory.h"
#include "ReportFixture.h"

namespace {

using ModelWindows = ReportFixture;

void ExpectWindowsShowTheModel(ReportFixture& fixture, const myLogfile& log)
{
	int32 charts = 0;
	for (int32 slot = 0; slot < kWindowSlotCount; slot++) {
		if (!kChartSlots[slot].IsChart())
			continue;
		SCOPED_TRACE(kChartSlots[slot].title);
		charts++;
		const WindowReading model = ReadSlot(slot, LogHistory::Of(log, time(nullptr)));
		std::unique_ptr<BWindow> window(fixture.BuildOn(slot, log));
		const StatistikView* chart = ReportFixture::ChartOf(window.get());
		ASSERT_NE(chart, nullptr);
		EXPECT_EQ(chart->TextDisp(), model.displayMode);
		if (model.columns.empty())
			continue;
		ASSERT_EQ(static_cast<size_t>(chart->Elements()), model.columns.size());
		for (int32 i = 0; i < chart->Elements(); i++) {
			const ColumnReading& column = model.columns[static_cast<size_t>(i)];
			const myShadowBox* bar = chart->Bar(i);
			ASSERT_NE(bar, nullptr);
			EXPECT_EQ(bar->value, column.value);
			EXPECT_EQ(bar->divisor, column.divisor);
			EXPECT_EQ(StatistikView::Quotient(*bar), column.quantity);
			EXPECT_STREQ(bar->Text(), column.caption.c_str());
			EXPECT_STREQ(chart->Label(i)->Text(), column.label.c_str());
		}
	}
	EXPECT_EQ(charts, 9);
}

TEST_F(ModelWindows, EveryChartWindowShowsTheModelsColumns)
{
	ExpectWindowsShowTheModel(*this, *log);

	// Two years of random runs and gaps, some ended by a crash.
	std::mt19937 random(20240611);
	std::vector<RecordSpec> records;
	int32 at = kT;
	for (int32 i = 0; i < 1500; i++) {
		at += std::uniform_int_distribution<int32>(60, 40000)(random);
		records.push_back({at, LOG_START});
		at += std::uniform_int_distribution<int32>(1, 50000)(random);
		records.push_back(
			{at, std::bernoulli_distribution(0.1)(random) ? LOG_CRASH : LOG_SHUTDOWN});
	}
	test_clock::SetPresent(at + 3600);
	WriteBytes(env.LogPath(), LogBytes(records));
	myLogfile large;
	large.LoadToRam();
	ExpectWindowsShowTheModel(*this, large);
}

} // namespace
