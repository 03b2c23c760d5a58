// A sample log loaded at a fixed present, and the viewer's windows built on it
// by the test itself, for comparing with the chart model.
#pragma once

#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "FixedTime.h"
#include "StatistikView.h"
#include "TempDir.h"
#include "Window.h"
#include "WindowSlots.h"
#include "myLogfile.h"

class ReportFixture : public testing::Test {
protected:
	static constexpr int32 kT = 946684800; // 2000-01-01 00:00:00 UTC, a Saturday

	void SetUp() override
	{
		test_clock::SetPresent(test_clock::Utc("2000-01-10 12:00:00"));
		// Three finished runs, one ended by a crash, then a running one.
		WriteBytes(env.LogPath(),
			LogBytes({{kT + 3600, 0}, {kT + 7200, 1}, {kT + 86400, 0}, {kT + 86400 + 600, 2},
				{kT + 3 * 86400, 0}, {kT + 3 * 86400 + 5400, 1}, {kT + 9 * 86400, 0}}));
		log = std::make_unique<myLogfile>();
		log->LoadToRam();
	}
	void TearDown() override { test_clock::Release(); }

public:
	// The window of slot, built by the test at its default frame.
	std::unique_ptr<BWindow> Build(int32 slot) { return BuildOn(slot, *log); }
	std::unique_ptr<BWindow> BuildOn(int32 slot, const myLogfile& on)
	{
		const SlotSpec& entry = kSlotTable[slot];
		return std::unique_ptr<BWindow>(
			entry.create(entry.defaultFrame, const_cast<myLogfile*>(&on)));
	}

	// A chart window's chart view: the view named by the window's title.
	static StatistikView* ChartOf(BWindow* window)
	{
		return dynamic_cast<StatistikView*>(window->FindView(window->Title()));
	}

protected:
	IsolatedEnvironment env;
	std::unique_ptr<myLogfile> log;
};
